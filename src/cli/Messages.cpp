#include "cli/Messages.h"

#include <string>

#include "config/TextFile.h"

void PrintMessage(std::FILE* stream, std::string_view line) {
    const std::string shown = ControlCharactersVisible(line) + '\n';
    std::fwrite(shown.data(), 1, shown.size(), stream);
}

void PrintError(std::string_view message) {
    PrintMessage(stderr, "tovan: " + std::string(message));
}
