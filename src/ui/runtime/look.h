#pragma once
// The look every panel shares: the fonts the designs name and the colours of bands, boxes,
// rules, grid rows and their legends. A control table takes them by name:
//
//     label("lbl48", {660, 5850, 1170, 195}, "Percepciones").font(look::sansBold(8.25))
//     box("Rect4", {270, 5715, 6945, 465}).fill(look::kLightGrey)
//     swatch("Rect51", 7320, 6285, look::kDarkRed)       // the colour of annulled rows
//
// The grid colours carry the words of the grid's style sets ("WHT0", "RED", "BLU0", "BLU"):
// a legend swatch and the rows it names are the same colour by construction.

#include "ui/lists/grid_styles.h"

#include <QColor>
#include <QFont>
#include <QString>

// A font as the designs give it. An empty family keeps the panel's font; points 0 its size.
struct FontSpec {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    FontSpec underlined() const {
        FontSpec f = *this;
        f.underline = true;
        return f;
    }
    bool isEmpty() const { return family.isEmpty() && points <= 0 && !bold && !italic && !underline; }
};

namespace look {

// Fonts the designs name (mapped to free stand-ins on this machine).
inline FontSpec sans(double points) {
    return {QStringLiteral("MS Sans Serif"), points};
}
inline FontSpec sansBold(double points) {
    return {QStringLiteral("MS Sans Serif"), points, true};
}
inline FontSpec courier(double points) {
    return {QStringLiteral("Courier New"), points};
}
inline FontSpec tahomaBold(double points) {
    return {QStringLiteral("Tahoma"), points, true};
}
inline FontSpec calibri(double points) {
    return {QStringLiteral("Calibri"), points};
}
inline FontSpec calibriBold(double points) {
    return {QStringLiteral("Calibri"), points, true};
}
// The labels of the work panels: "MS Sans Serif" 8.25 bold.
inline FontSpec labelFont() {
    return sansBold(8.25);
}

// Grid row colours and their legends.
inline const QColor kWhite = gridcolour::kWhite; // "WHT0"
inline const QColor kDarkRed = gridcolour::kRed; // "RED"
inline const QColor kBlue = gridcolour::kBlue;   // "BLU0"
inline const QColor kNavy = gridcolour::kNavy;   // "BLU"; also titles and versions
// Bands, boxes and rules.
inline const QColor kLightGrey{224, 224, 224};  // totals rows, read-only fields
inline const QColor kSilver{192, 192, 192};     // button frames
inline const QColor kGrey{160, 160, 160};       // field borders
inline const QColor kMidGrey{128, 128, 128};    // frame borders
inline const QColor kButtonGrey{195, 195, 195}; // the button column of a list
inline const QColor kDarkGrey{64, 64, 64};      // its border
inline const QColor kHeadingBlue{78, 143, 243}; // heading band of a totals box
inline const QColor kTitleBlue{0, 0, 192};
inline const QColor kLightBlue{5, 111, 239};
inline const QColor kLinkBlue{0, 128, 255};

} // namespace look
