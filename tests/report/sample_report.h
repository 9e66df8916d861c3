#pragma once
// A small two-page document drawn through the report bridge the way every report
// draws: reset attributes, open on A4, name it, draw pages, end.

#include "drawing/qzrview.h"

namespace Sample {

inline const QString kName = QStringLiteral("Detalle de Operaciones");

// Grey band with a centred title, two columns, a rule, a logo and a right-aligned amount.
inline void drawPage(QZRView& v, int page, int pages) {
    v.QZNewPage();
    v.QzDrawRect(0, 0, 734, 40, 1, 0, 0, 0, 1, 224, 224, 224);
    v.QZAttris("Calibri", 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
    v.QZDrawText(QStringLiteral("DETALLE DE OPERACIONES"), 0, 8, 734, 32, 257);
    v.QZAttris("Tahoma", 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
    v.QZDrawText(QStringLiteral("Escritura A-123-2023-%1").arg(page), 10, 60, 360, 75, 256);
    v.QZDrawText(QStringLiteral("1234.50"), 500, 60, 724, 75, 258);
    v.QzDrawLine(0, 80, 734, 80, 1, 0, 0, 0);
    v.QzDrawBitmap(QStringLiteral(".\\logo.png"), 0, 100, 200, 150);
    v.QZAttris("Calibri", 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
    v.QZDrawText(QStringLiteral("Página %1 de %2").arg(page).arg(pages), 14, 1000, 373, 1012, 256);
}

// Runs the whole document on `dest`; returns what the naming gave (0: nothing drawn).
inline int run(QZRView& v, int dest, int pages = 2, int* py = nullptr) {
    v.QZAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    QString lang = QStringLiteral("spa");
    v.SetLang(lang);
    int px = 0, pyv = 0;
    Report::openA4Document(v, dest, px, pyv);
    if (py) *py = pyv;
    const int named = v.QZSetDocName(kName);
    if (named == 0) {
        v.QZEndPrinter();
        return 0;
    }
    for (int p = 1; p <= pages; ++p)
        drawPage(v, p, pages);
    v.QZEndPage();
    v.QZEndDocument();
    v.QZEndPrinter();
    return named;
}

} // namespace Sample
