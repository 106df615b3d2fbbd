// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ColorChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <algorithm>
#include <cstdint>

#include "platform/ColorConvert.h"

// The box number is added to 'A', so box 2 gives "ColorC". The value is cast to unsigned 32 bits
// first, so a system colour such as 0x80000005 prints as "80000005" and not as a negative number.
QString CustomColorText(int box, TColor value) {
    return QStringLiteral("Color%1=%2")
        .arg(QChar(u'A' + box))
        .arg(QString::number(static_cast<std::uint32_t>(value), 16).toUpper());
}

std::optional<TColor> CustomColorValue(const QString& text) {
    // Only the text after the first '=' counts and the name before it is not checked, so "X=FF"
    // gives 0xFF.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    bool ok = false;
    const uint value = text.mid(equals + 1).toUInt(&ok, 16);
    // An empty or non-hexadecimal tail, such as "ColorA=" or "ColorA=zz", fails the conversion and
    // gives no colour.
    if (!ok)
        return std::nullopt;
    return static_cast<TColor>(value);
}

std::optional<TColor> TQtColorChooser::Choose(QWidget* parent, std::optional<TColor> initial,
                                              QStringList& customColors) {
    const QPalette palette = QApplication::palette();
    // A box whose text holds no colour, or "no colour" itself, shows white as an unused box does.
    const auto toQColor = [&palette](std::optional<TColor> value) {
        return value ? ToQColor(*value, palette).value_or(Qt::white) : QColor(Qt::white);
    };
    // Only boxes that both the dialog and the list have are copied. A short list leaves the
    // dialog's later boxes as they were, and a long list keeps its extra entries unchanged.
    const int boxes = std::min<int>(QColorDialog::customCount(), customColors.size());
    for (int i = 0; i < boxes; ++i)
        QColorDialog::setCustomColor(i, toQColor(CustomColorValue(customColors[i])));

    QColorDialog dialog(parent);
    // The desktop's own dialog may have no custom colour boxes.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (initial)
        dialog.setCurrentColor(toQColor(initial));
    const bool ok = dialog.exec() == QDialog::Accepted;

    // The boxes are read back even when the user cancelled. FromQColor stores each as an explicit
    // colour, so a system colour in a box comes back as the colour it showed.
    for (int i = 0; i < boxes; ++i)
        customColors[i] = CustomColorText(i, FromQColor(QColorDialog::customColor(i)));
    if (!ok)
        return std::nullopt;
    return FromQColor(dialog.selectedColor());
}
