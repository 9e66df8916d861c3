#pragma once
// The preview window of a printed document: one page at a time, with page navigation,
// zoom and printing. It lives on its own (not modal) until the user closes it.

#include "drawing/page_document.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QAction;

namespace Report {

class PictureCache;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(std::shared_ptr<const PageDocument> doc, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const PageDocument& document() const { return *doc_; }
    int pageCount() const { return int(doc_->pages.size()); }
    int pageIndex() const { return page_; } // 0-based
    double zoom() const { return zoom_; }
    // The page as it is shown (also for tests).
    QImage pageImage() const { return image_; }
    QString pageText() const; // "Página 1 de 2"

    // Only closing takes the window off the screen: the program's end hides its other
    // windows and then waits for the user to close this one.
    void setVisible(bool visible) override;

    // Renders one page of a document at `zoom` (1 is the page's real size on a 96 dpi screen).
    static QImage render(const PageDocument& doc, int index, double zoom, PictureCache* pictures = nullptr);

public slots:
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    bool print();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    bool closing_ = false;

    std::shared_ptr<const PageDocument> doc_;
    std::unique_ptr<PictureCache> pictures_;
    int page_ = 0;
    double zoom_ = 1.0;
    QImage image_;
    QLabel* pageLabel_ = nullptr;
    QLabel* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
};

} // namespace Report
