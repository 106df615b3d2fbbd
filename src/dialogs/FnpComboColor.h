// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QString>

#include "config/SettingsUnit.h"

// A choose-only drop-down list of named colours: each item shows a swatch of its colour, then
// its name. The colour (0x00BBGGRR, or a system colour) travels with the item as its data, not
// in its text. The owner adds the colours; the list keeps them in the order added, by colour
// value or by name (`SortBy`).
class TFnpComboColor : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int ColorWidth READ ColorWidth WRITE SetColorWidth)
    Q_PROPERTY(TSortBy SortBy READ SortBy WRITE SetSortBy)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
public:
    enum TSortBy { ccsUnsorted, ccsColor, ccsText };
    Q_ENUM(TSortBy)

    explicit TFnpComboColor(QWidget* parent = nullptr);

    // Adds one item where `SortBy` puts it: at the end (unsorted), after every item of equal or
    // smaller colour (signed, so system colours come first), or after every item whose name in
    // lower case is equal or smaller. The colour -1 is refused (returns false): SelectedColor
    // uses it to say that nothing is selected.
    bool AddColor(const QString& name, TColor color);
    // The colour of the selected item, or -1 when none is selected.
    TColor SelectedColor() const;
    // Selects the first item from the top with exactly this colour; when none has it the
    // selection stays as it was. Raises no OnChange.
    void SelectColor(TColor color);

    // Width in pixels of the swatch area at the left of each item (18 at first). A value of 4
    // or less, or the present one, is ignored.
    int ColorWidth() const { return FColorWidth; }
    void SetColorWidth(int width);

    // Setting ccsColor or ccsText re-sorts the list (stable) and selects the colour that was
    // selected; ccsUnsorted keeps the present order.
    TSortBy SortBy() const { return FSortBy; }
    void SetSortBy(TSortBy sortBy);

    // Fixed; assigning changes nothing.
    QString Version() const { return QStringLiteral("1.00.00"); }
    void SetVersion(const QString&) {}

    // The height of every item (16 at first); never less than the font needs for a name.
    int ItemHeight() const;
    void SetItemHeight(int height);

    // Paints one item into `rect` (the list's row or the closed box's field): `background`
    // fills it, a swatch outlined in black runs from left + 1 to left + ColorWidth - 1 and from
    // top + 1 to top + ItemHeight - 1 (right and bottom excluded), and the name stands from
    // left + ColorWidth + 4, vertically centred, in `textColor`.
    void PaintItem(QPainter& painter, const QRect& rect, int index, const QBrush& background,
                   const QColor& textColor) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user picked an item (not raised when the program selects one).
    void OnChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // True when item `a` goes strictly before item `b` under `FSortBy`.
    bool Before(const QString& nameA, TColor colorA, const QString& nameB, TColor colorB) const;
    TColor ColorAt(int index) const;
    void SwapItems(int a, int b);
    // Size, list and painting after a change of the swatch width or the item height.
    void Relayout();
    // A box size with room for the swatch and an item.
    QSize WithSwatch(QSize size) const;

    int FColorWidth = 18;
    TSortBy FSortBy = ccsUnsorted;
    int FItemHeight = 16;
};
