// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "config/SettingsUnit.h"

namespace Ui {
class ChangeColor;
}
class QLabel;
class TColorChooser;

// "Change Font": the style, size and colour of each kind of line of the main window, the
// window's background and one custom colour. It works on copies shown in a preview and hands
// them back; the caller takes them only when the dialog closed with OK. The main window does:
//
//     TChangeColor dialog(colorChooser, settings.CustomColor, this);
//     dialog.SetFonts(settings.DateFont, ..., settings.WillFont);
//     dialog.SetBackground(settings.Background);
//     if (dialog.exec() == QDialog::Accepted) {
//         dialog.GetFonts(settings.DateFont, ..., settings.WillFont, settings.CustomColor);
//         settings.Background = dialog.GetBackground();
//         SaveSettings(settings);
//     }
//     BuildDisplay();
class TChangeColor : public QDialog {
    Q_OBJECT
public:
    // The targets, in the order of the target list; the first six are the line kinds.
    enum TTarget { tgDate, tgCounter, tgMoon, tgWas, tgIs, tgWill, tgAll, tgBackground };

    // `customColor` is offered as "Custom" in the colour list. `chooser` must outlive the dialog.
    TChangeColor(TColorChooser& chooser, TColor customColor, QWidget* parent = nullptr);
    ~TChangeColor() override;

    // The preview lines take full copies of these fonts.
    void SetFonts(const TFontSettings& date, const TFontSettings& moon, const TFontSettings& count,
                  const TFontSettings& was, const TFontSettings& is, const TFontSettings& will);
    void SetBackground(TColor color);
    // Full copies of the preview lines' fonts, and the custom colour.
    void GetFonts(TFontSettings& date, TFontSettings& moon, TFontSettings& count,
                  TFontSettings& was, TFontSettings& is, TFontSettings& will,
                  TColor& customColor) const;
    TColor GetBackground() const { return FBackground; }

public Q_SLOTS:
    void ComboBoxChange();
    void StyleBoxClick();
    void SizeBoxClick();
    void SizeNameChange();
    void ColorComboChange();
    void SetCCButClick();
    void ExampleClick();
    void VbDatumClick();
    void VbCounterClick();
    void VbMaanClick();
    void VbYesterdayClick();
    void VbTodayClick();
    void VbTomorrowClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FillColorList();
    void ApplyColor();
    // Makes line kind `kind` (tgDate .. tgWill) the target and shows its style, size, colour.
    void ShowKind(int kind);
    // Runs `change` on the font of each line the target stands for (all six for "All", none
    // for "Background") and shows the result in the preview.
    template <typename F> void ChangeTargetFonts(F change);
    void SetFontControlsEnabled(bool enabled);
    QLabel* Preview(int kind) const;

    std::unique_ptr<Ui::ChangeColor> FUi;
    TColorChooser& FChooser;
    TColor FCustomColor;
    std::array<TFontSettings, 6> FFonts; // by TTarget tgDate .. tgWill
    TColor FBackground = ColorBtnFace;
    QStringList FCustomColors;         // the chooser's sixteen boxes, kept while open
    std::optional<TColor> FLastChosen; // where the chooser starts
};
