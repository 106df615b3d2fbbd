// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QWidget;

// Message boxes: the icon, the buttons and the answer. Texts are shown as plain text.
enum class TPromptIcon { None, Information, Warning, Error };
enum class TPromptButtons { Ok, YesNo, YesCancel, YesNoCancel };
enum class TAnswer { Ok, Yes, No, Cancel };

class TPrompts {
public:
    virtual ~TPrompts() = default;
    // Shows a modal box and returns the button pressed (Cancel or No when it is closed).
    virtual TAnswer Ask(QWidget* parent, TPromptIcon icon, const QString& caption,
                        const QString& text, TPromptButtons buttons) = 0;
    // Asks for a password in a box whose field hides what is typed; none when cancelled.
    virtual std::optional<QString> AskPassword(QWidget* parent, const QString& caption,
                                               const QString& text) = 0;

    void Notice(QWidget* parent, const QString& text, const QString& caption = QString()) {
        Ask(parent, TPromptIcon::None, caption, text, TPromptButtons::Ok);
    }
    void Error(QWidget* parent, const QString& text, const QString& caption = QString()) {
        Ask(parent, TPromptIcon::Error, caption, text, TPromptButtons::Ok);
    }
};

// QMessageBox.
class TMessageBoxPrompts final : public TPrompts {
public:
    TAnswer Ask(QWidget* parent, TPromptIcon icon, const QString& caption, const QString& text,
                TPromptButtons buttons) override;
    std::optional<QString> AskPassword(QWidget* parent, const QString& caption,
                                       const QString& text) override;
};

// Closes every modal window that is open, the innermost first, each as its Escape key would
// (a message box answers its escape button, a dialog is rejected); each exec() returns once
// control comes back to it.
void CloseModalWindows();
