#pragma once
// Named cell styles of a grid: a style set is made the first time its name is used and
// keeps its first colours; every cell that names it shares it.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <optional>
#include <vector>

struct GridStyleSet {
    QString name;
    QColor fore;
    QColor back;
    std::optional<QFont> font;
    QPixmap picture;
    int pictureAlignment = 0;
};

class GridStyleSets {
public:
    // Adds a style set of that name; false (nothing changes) when one exists already.
    bool add(const QString& name);
    // Position of the first style set with that name; count() when none has it.
    int indexOf(const QString& name) const;
    // The style set of that name, made with the given colours when it is new.
    int ensure(const QString& name, const QColor& fore, const QColor& back);
    int count() const { return int(sets_.size()); }
    GridStyleSet& at(int index) { return sets_[index]; }
    const GridStyleSet& at(int index) const { return sets_[index]; }

private:
    QVector<GridStyleSet> sets_;
};

// The style set a rule gives a cell: its name in two parts (the words of the foreground
// and background colours, "WHT0" + "RED") and its colours. An empty name keeps the grid's
// own colours.
struct CellStyle {
    QString part1;
    QString part2;
    QColor fore;
    QColor back;
    QString name() const { return part1 + part2; }
    bool isNone() const { return part1.isEmpty(); }
};
// The style of every cell of a row, by column.
using RowStyle = std::vector<CellStyle>;

// The colour words of the lists' style set names.
namespace gridcolour {
inline const QColor kWhite{255, 255, 255}; // "WHT0"
inline const QColor kRed{128, 0, 0};       // "RED"
inline const QColor kBlue{0, 0, 255};      // "BLU0"
inline const QColor kNavy{0, 0, 128};      // "BLU"
} // namespace gridcolour
