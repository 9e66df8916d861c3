/*
 * Shows a PageDocument one page at a time in its own top-level window, with toolbar actions for
 * paging, zooming, printing and closing. Every change of page_ or zoom_ goes through refresh.
 * refresh re-renders the current page via the static render, then updates the page label, the
 * enabled paging actions and the zoom box. The picture cache lives as long as the window and is
 * passed to each render. Construction and destruction report to PreviewTracker in pairs.
 */
#include "ui/report/preview_window.h"

#include "drawing/page_renderer.h"
#include "drawing/preview_tracker.h"
#include "ui/report/report_devices.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace Report {

namespace {
// These factors are offered in the zoom box and serve as the steps of zoomIn and zoomOut. Beyond
// the list's ends, zooming moves by a factor of 1.25 within kMinZoom to kMaxZoom.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
} // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const PageDocument> doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(std::move(doc)), pictures_(std::make_unique<PictureCache>()) {
    PreviewTracker::instance().opened();
    // The window deletes itself when closed, so the destructor's tracker call follows the
    // constructor's.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(doc_->name.isEmpty() ? QStringLiteral("Vista previa") : doc_->name);

    auto* bar = new QToolBar(this);
    first_ = bar->addAction(QStringLiteral("|<"), this, &PreviewWindow::firstPage);
    first_->setToolTip(QStringLiteral("Primera página"));
    first_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    previous_ = bar->addAction(QStringLiteral("<"), this, &PreviewWindow::previousPage);
    previous_->setToolTip(QStringLiteral("Página anterior"));
    previous_->setShortcut(QKeySequence(Qt::Key_PageUp));
    pageLabel_ = new QLabel(bar);
    bar->addWidget(pageLabel_);
    next_ = bar->addAction(QStringLiteral(">"), this, &PreviewWindow::nextPage);
    next_->setToolTip(QStringLiteral("Página siguiente"));
    next_->setShortcut(QKeySequence(Qt::Key_PageDown));
    last_ = bar->addAction(QStringLiteral(">|"), this, &PreviewWindow::lastPage);
    last_->setToolTip(QStringLiteral("Última página"));
    last_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    bar->addSeparator();
    bar->addAction(QStringLiteral("-"), this, &PreviewWindow::zoomOut)->setShortcut(QKeySequence::ZoomOut);
    zoomBox_ = new QComboBox(bar);
    // Each item's data holds the factor itself, for example 0.75 shown as "75 %", so refresh can
    // locate the current zoom with findData.
    for (double z : kZooms)
        zoomBox_->addItem(QStringLiteral("%1 %").arg(qRound(z * 100)), z);
    bar->addWidget(zoomBox_);
    bar->addAction(QStringLiteral("+"), this, &PreviewWindow::zoomIn)->setShortcut(QKeySequence::ZoomIn);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Imprimir"), this, &PreviewWindow::print)->setShortcut(QKeySequence::Print);
    bar->addAction(QStringLiteral("Cerrar"), this, &QWidget::close)
        ->setShortcut(QKeySequence(Qt::Key_Escape));

    view_ = new QLabel;
    view_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);

    // activated fires only on a user's choice, so the setCurrentIndex in refresh does not loop
    // back into setZoom.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    resize(860, 900);
    refresh();
}

PreviewWindow::~PreviewWindow() {
    PreviewTracker::instance().closed();
}

void PreviewWindow::setVisible(bool visible) {
    // Hiding is refused while the window is shown and not closing; closeEvent sets closing_ first,
    // so only a close can hide it.
    if (!visible && !closing_ && isVisible()) return;
    QWidget::setVisible(visible);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    QWidget::closeEvent(event);
}

QString PreviewWindow::pageText() const {
    // For example, page_ 0 of 3 reads "Página 1 de 3", and an empty document reads "Página 0 de
    // 0".
    return QStringLiteral("Página %1 de %2").arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount());
}

QImage PreviewWindow::render(const PageDocument& doc, int index, double zoom, PictureCache* pictures) {
    // Sizes follow the document's units. For example, at zoom 1.0 with 1440 units per inch, a
    // paper width of 12240 gives 12240 * 96 / 1440 = 816 pixels. The dots-per-meter value records
    // the same dpi, about 3780 at 96.
    const double dpi = 96.0 * zoom;
    const QSize size = (doc.paper * (dpi / doc.unitsPerInch)).toSize();
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    // This cache serves callers that pass none and lasts only for this one render.
    PictureCache ownPictures;
    drawPage(painter, doc, index, dpi, pictures ? *pictures : ownPictures);
    return image;
}

void PreviewWindow::showPage(int index) {
    // With no pages, page_ is left as it is and nothing is redrawn.
    if (pageCount() == 0) return;
    // The index is clamped, so index 7 of a 3-page document shows page index 2, and -1 shows page
    // 0.
    page_ = qBound(0, index, pageCount() - 1);
    refresh();
}

void PreviewWindow::setZoom(double zoom) {
    zoom_ = qBound(kMinZoom, zoom, kMaxZoom);
    refresh();
}

void PreviewWindow::zoomIn() {
    // Takes the first listed zoom above the current one; the 1e-9 slack keeps rounding error from
    // counting as higher. Above 2.0 it multiplies instead: 2.0, 2.5, 3.125, 3.90625, then 4.88 is
    // clamped to 4.0.
    for (double z : kZooms)
        if (z > zoom_ + 1e-9) return setZoom(z);
    setZoom(zoom_ * 1.25);
}

void PreviewWindow::zoomOut() {
    // Scans from the largest factor down. Below 0.5 it divides by 1.25: 0.5, 0.4, 0.32, 0.256,
    // then 0.2048 is clamped to 0.25.
    for (auto it = std::rbegin(kZooms); it != std::rend(kZooms); ++it)
        if (*it < zoom_ - 1e-9) return setZoom(*it);
    setZoom(zoom_ / 1.25);
}

bool PreviewWindow::print() {
    return PrinterOutput::printWithDialog(*doc_);
}

void PreviewWindow::refresh() {
    // Drawn at the screen's own pixel density, so text stays sharp on high-density screens.
    const double ratio = devicePixelRatioF();
    image_ = render(*doc_, page_, zoom_ * ratio, pictures_.get());
    QPixmap pixmap = QPixmap::fromImage(image_);
    // For example, at ratio 2 and zoom 1.0 the page renders at 192 dpi, and the pixmap's ratio
    // makes the label show it at its 96-dpi logical size.
    pixmap.setDevicePixelRatio(ratio);
    view_->setPixmap(pixmap);
    pageLabel_->setText(QStringLiteral("  %1  ").arg(pageText()));
    // Paging actions are disabled at the ends; in an empty document all four are off, since page_
    // 0 is neither above 0 nor below pageCount - 1.
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
    // A zoom the list does not hold (beyond its ends) is shown as the list's text.
    const int i = zoomBox_->findData(zoom_);
    zoomBox_->setPlaceholderText(QStringLiteral("%1 %").arg(qRound(zoom_ * 100)));
    zoomBox_->setCurrentIndex(i);
}

} // namespace Report
