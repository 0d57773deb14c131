/*
 * Appends content to the end of one QTextDocument and turns it into pages, HTML or ODF. A picture
 * stands in the text as an image format with a name and a CSS size, while its recording sits in a
 * list searched by that name. Pages draw the recordings through an object handler; HTML and ODF
 * take bitmaps of them. Content opened with BeginContent must be closed by EndContent before
 * output, as layout waits for the edit block to end. LayOut sets the page size, moves pictures
 * that cross a page's end and then counts the pages, which Paint draws one by one.
 */
#include "report/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentWriter>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <cmath>

#include "report/report_pictures.h"

namespace {

constexpr double kCssDpi = 96;
constexpr double kFooterCm = 0.9;
// Bitmaps get twice the CSS size on each side: a picture of 620 by 400 becomes 1240 by 800 pixels.
constexpr int kPngScale = 2;
const QString kFontFamily = QStringLiteral("Liberation Sans");
const QColor kRule(120, 120, 120);
const QColor kHeaderFill(230, 230, 230);

QTextCharFormat Chars(double points, bool bold = false) {
  QTextCharFormat format;
  format.setFontFamilies({kFontFamily});
  format.setFontPointSize(points);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return format;
}

// A picture block's top margin as written, before LayOut moved it down a page.
constexpr int kPictureTop = QTextFormat::UserProperty;

QTextBlockFormat Block(double top, double bottom, Qt::Alignment alignment = Qt::AlignLeft) {
  QTextBlockFormat format;
  format.setTopMargin(top);
  format.setBottomMargin(bottom);
  format.setAlignment(alignment);
  return format;
}

}  // namespace

// Paints the pictures in place of the document's images, sized for the device's
// resolution, so that pages get vectors.
class ReportPictureHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  explicit ReportPictureHandler(const ReportDocument& report) : report_(report) {}

  // The layout works in device pixels while the format holds CSS pixels. At 1200 dpi the factor is
  // 12.5, so a picture 620 wide takes 7750. With no paint device set the CSS size is given as it
  // stands.
  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const QTextImageFormat image = format.toImageFormat();
    QSizeF size(image.width(), image.height());
    if (const QPaintDevice* device = document->documentLayout()->paintDevice())
      size *= device->logicalDpiX() / kCssDpi;
    return size;
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                  const QTextFormat& format) override {
    const ReportDocument::Recorded* picture = report_.Find(format.toImageFormat().name());
    if (!picture) return;
    picture->svg->Render(painter, rect);
  }

 private:
  const ReportDocument& report_;
};

ReportDocument::ReportDocument() : handler_(std::make_unique<ReportPictureHandler>(*this)) {
  // The page margins come from the device's page layout, so the document adds none of its own.
  document_.setDocumentMargin(0);
  QFont font(kFontFamily);
  font.setPointSizeF(10);
  document_.setDefaultFont(font);
  // Takes the place of Qt's own image handling, so that images are drawn from the recordings and
  // need no bitmap resource.
  document_.documentLayout()->registerHandler(QTextFormat::ImageObject, handler_.get());
}

// A section that throws leaves the edit block open; it is closed here while the document still
// exists.
ReportDocument::~ReportDocument() {
  EndContent();
}

void ReportDocument::BeginContent() {
  // A second call inside an open block does nothing, so the blocks do not nest and one EndContent
  // is enough.
  if (batch_) return;
  batch_ = std::make_unique<QTextCursor>(&document_);
  batch_->beginEditBlock();
}

void ReportDocument::EndContent() {
  if (!batch_) return;
  batch_->endEditBlock();
  batch_.reset();
}

// A new block at the end; the document's first block is taken as it is. Qt lays out
// the empty block it keeps after a table without moving it to the next page where it
// would cross a page's end (and without its top margin): that one stays empty, a
// hairline high.
QTextCursor ReportDocument::NewBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) {
  QTextCursor cursor(&document_);
  cursor.movePosition(QTextCursor::End);
  if (after_table_) {
    cursor.setBlockFormat(Block(0, 0));
    cursor.setBlockCharFormat(Chars(1));
    after_table_ = false;
    QTextBlockFormat below = block;  // as close under the table as before
    below.setTopMargin(0);
    cursor.insertBlock(below, chars);
  } else if (cursor.block().length() > 1) {
    // A block's length counts its separator, so an empty block has length 1 and a longer one
    // already holds text or an image.
    cursor.insertBlock(block, chars);
  } else {
    // An empty paragraph is taken over in the same way: the content after it goes into its block.
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(chars);
  }
  return cursor;
}

void ReportDocument::Title(const QString& title, const QStringList& lines) {
  // The PDF writer reads the title back from here for the file's own metadata.
  document_.setMetaInformation(QTextDocument::DocumentTitle, title);
  footer_ = title;
  NewBlock(Block(0, 6), Chars(16, true)).insertText(title, Chars(16, true));
  for (const QString& line : lines) NewBlock(Block(0, 0), Chars(10)).insertText(line, Chars(10));
}

void ReportDocument::Heading(const QString& text) {
  // The number rises as a heading is written, so a section that is left out leaves no gap in the
  // numbering.
  const QString numbered = QStringLiteral("%1. %2").arg(++headings_).arg(text);
  NewBlock(Block(14, 4), Chars(13, true)).insertText(numbered, Chars(13, true));
}

void ReportDocument::Subheading(const QString& text) {
  NewBlock(Block(8, 3), Chars(11, true)).insertText(text, Chars(11, true));
}

void ReportDocument::Paragraph(const QString& text) {
  QTextBlockFormat block = Block(0, 4, Qt::AlignJustify);
  NewBlock(block, Chars(10)).insertText(text, Chars(10));
}

void ReportDocument::Table(const QStringList& header, const std::vector<QStringList>& rows,
                           const std::vector<bool>& numeric, int width_percent) {
  QTextCursor cursor = NewBlock(Block(0, 0), Chars(9));
  QTextTableFormat format;
  format.setHeaderRowCount(1);
  format.setBorder(0.5);
  format.setBorderBrush(kRule);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setCellSpacing(0);
  format.setCellPadding(2);
  format.setWidth(QTextLength(QTextLength::PercentageLength, width_percent));
  const int columns = static_cast<int>(header.size());
  // One row more than the data, for the header: row 0 of `rows` lands in table row 1.
  QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()) + 1, columns, format);
  const auto fill = [&](int row, const QStringList& cells, bool bold) {
    // The header sets the number of columns. A longer row loses its surplus cells, a shorter one
    // leaves the rest empty.
    for (int c = 0; c < columns && c < cells.size(); ++c) {
      QTextTableCell cell = table->cellAt(row, c);
      if (bold) {
        QTextTableCellFormat shaded = cell.format().toTableCellFormat();
        shaded.setBackground(kHeaderFill);
        cell.setFormat(shaded);
      }
      // Columns past the end of `numeric` are left-aligned. A header cell is aligned like the
      // column under it.
      const bool right = c < static_cast<int>(numeric.size()) && numeric[c];
      QTextCursor in = cell.firstCursorPosition();
      in.setBlockFormat(Block(0, 0, right ? Qt::AlignRight : Qt::AlignLeft));
      in.insertText(cells[c], Chars(9, bold));
    }
  };
  fill(0, header, true);
  for (std::size_t r = 0; r < rows.size(); ++r) fill(static_cast<int>(r) + 1, rows[r], false);
  after_table_ = true;
}

void ReportDocument::Picture(const QString& name, QSizeF size, const QByteArray& svg) {
  // Names have to differ between pictures, since Find gives the first match and the HTML and ODF
  // output also go by name.
  pictures_.push_back({name, size, std::make_shared<PictureRenderer>(svg)});
  QTextImageFormat image;
  image.setName(name);
  image.setWidth(size.width());
  image.setHeight(size.height());
  QTextCursor cursor = NewBlock(Block(4, 4, Qt::AlignHCenter), Chars(10));
  QTextBlockFormat block = cursor.blockFormat();
  // The property marks the block for KeepPicturesWhole and keeps the margin to go back to when the
  // pages change.
  block.setProperty(kPictureTop, block.topMargin());
  cursor.setBlockFormat(block);
  cursor.insertImage(image);
}

const ReportDocument::Recorded* ReportDocument::Find(const QString& name) const {
  for (const Recorded& picture : pictures_)
    if (picture.name == name) return &picture;
  return nullptr;
}

QStringList ReportDocument::PictureNames() const {
  QStringList names;
  for (const Recorded& picture : pictures_) names << picture.name;
  return names;
}

int ReportDocument::LayOut(QPagedPaintDevice& device) {
  // Set before the page size, because fonts and the handler's intrinsicSize take their resolution
  // from this device.
  document_.documentLayout()->setPaintDevice(&device);
  // At 1200 dpi the footer takes 0.9 / 2.54 * 1200, about 425 pixels, and the body gets the rest
  // of the height.
  const double footer = kFooterCm / 2.54 * device.logicalDpiY();
  page_height_ = device.height() - footer;
  document_.setPageSize(QSizeF(device.width(), page_height_));
  // Margins are CSS pixels, laid out at the device's resolution.
  KeepPicturesWhole(device.logicalDpiY() / kCssDpi);
  return document_.pageCount();
}

// After a table Qt may leave a picture across a page's end; such a picture gets the
// rest of the page as its top margin. In order, as a margin moves what follows it.
void ReportDocument::KeepPicturesWhole(double device_scale) {
  QAbstractTextDocumentLayout* layout = document_.documentLayout();
  const auto page_of = [&](double y) { return std::floor(y / page_height_); };
  for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (!format.hasProperty(kPictureTop)) continue;
    if (format.topMargin() != format.doubleProperty(kPictureTop)) {
      format.setTopMargin(format.doubleProperty(kPictureTop));  // another device's pages
      QTextCursor(block).setBlockFormat(format);
    }
    // The margins round to the device's pixels: another try where one falls short.
    for (int attempt = 0; attempt < 3; ++attempt) {
      const QPointF at = layout->blockBoundingRect(block).topLeft();  // laid out up to here
      const QTextLayout* lines = block.layout();
      if (lines->lineCount() == 0) break;
      const QRectF line = lines->lineAt(0).rect().translated(at);
      // A line that ends exactly at the page's end has its bottom on the next page's first pixel.
      // With pages 1000 high, a bottom of 1000 counts as 999 and stays on page 0.
      if (page_of(line.top()) == page_of(line.bottom() - 1)) break;
      // With pages 1000 high and a line from 895 to 1200, the rest is 105. At a scale of 12.5 that
      // is 8.4 CSS pixels, rounded up to 9 so that the line does not stop short of the next page.
      const double rest = (page_of(line.top()) + 1) * page_height_ - line.top();
      format.setTopMargin(format.topMargin() + std::ceil(rest / device_scale));
      QTextCursor(block).setBlockFormat(format);
    }
  }
}

bool ReportDocument::Paint(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const int pages = LayOut(device);
  const double width = document_.pageSize().width();
  const QRectF footer(0, page_height_, width, device.height() - page_height_);
  QFont footer_font(kFontFamily);
  footer_font.setPointSizeF(8);
  bool painted = true;
  for (int page = 0; page < pages && painted; ++page) {
    // The device starts out on its first page, so a new one is asked for from the second page on.
    if (page > 0 && !device.newPage()) {
      painted = false;
      break;
    }
    const QRectF body(0, page * page_height_, width, page_height_);
    painter.save();
    // The document is one tall strip of pages. For page index 2 at a height of 1000 it moves up by
    // 2000, and the clip keeps what lies between 2000 and 3000.
    painter.translate(0, -body.top());
    painter.setClipRect(body);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = body;
    document_.documentLayout()->draw(&painter, context);
    // Undoes the shift and the clip: the footer is placed in the page's own coordinates, below the
    // body.
    painter.restore();
    painter.setFont(footer_font);
    painter.setPen(kRule);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, footer_);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages));
  }
  // The painter's end stands on the left so that it runs even after a refused page.
  painted = painter.end() && painted;
  // The layout holds a bare pointer to the device, which belongs to the caller and may be gone
  // right after this call, as in WritePdf.
  document_.documentLayout()->setPaintDevice(nullptr);
  return painted;
}

QByteArray ReportDocument::Png(const Recorded& picture) {
  QImage image((picture.size * kPngScale).toSize(), QImage::Format_RGB32);
  // The format has no transparency and a new image holds undefined pixels, so the white serves as
  // the paper.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The target is the whole image, so rounding the size to whole pixels leaves no bare edge.
  picture.svg->Render(&painter, QRectF(image.rect()));
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

QString ReportDocument::Html() {
  QString html = document_.toHtml();
  // Qt writes an image's name as its src, and that text is replaced by the data. The names must
  // therefore be free of characters that HTML escapes, as "run_chart.png" is.
  for (const Recorded& picture : pictures_)
    html.replace(QStringLiteral("src=\"%1\"").arg(picture.name),
                 QStringLiteral("src=\"data:image/png;base64,%1\"")
                     .arg(QString::fromLatin1(Png(picture).toBase64())));
  return html;
}

QByteArray ReportDocument::Odt() {
  // The ODF writer looks images up among the document's resources by name. Adding one under the
  // same name again replaces it, so repeated saves do not pile up.
  for (const Recorded& picture : pictures_)
    document_.addResource(QTextDocument::ImageResource, QUrl(picture.name), Png(picture));
  QByteArray odt;
  QBuffer buffer(&odt);
  // A buffer has no file extension to tell the format by, so it is named here.
  QTextDocumentWriter writer(&buffer, "ODF");
  if (!writer.write(&document_)) return QByteArray();
  return odt;
}

#include "report_document.moc"
