// The main window's address books: their cached birthdays shown with the user's own.
#include "mainwindow/tovan.h"

#include <iostream>

#include "config/TextFile.h"
#include "model/ShownBirthdays.h"

void TTovanForm::LoadAddressBooks() {
    const std::string folder = ProgramDir.toStdString();
    std::vector<std::string> errors;
    try {
        AddressBooks = ReadAddressBooks(kSettingsFileName);
    } catch (const TFileError& e) {
        errors.push_back(e.what());
    }
    SourceBirthdays = CachedBirthdays(folder, AddressBooks, errors);
    // The next refresh writes the cache anew and says how it went.
    for (const std::string& error : errors)
        std::cerr << "tovan: " << ControlCharactersVisible(error) << std::endl;
}

const TTovanDatabase& TTovanForm::ShownBirthdays() {
    if (SourceBirthdays.empty())
        return Database;
    ShowTogether(Database, SourceBirthdays, ShownView);
    return ShownView;
}
