// The report as one document: a title, numbered section headings, paragraphs, tables
// and pictures, in a QTextDocument. On pages (PDF, print, preview) the pictures are
// drawn as vectors; for HTML and ODF text they are embedded as PNG.
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextFormat>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextCursor;
class PictureRenderer;
class ReportPictureHandler;

class ReportDocument {
 public:
  ReportDocument();
  ~ReportDocument();
  ReportDocument(const ReportDocument&) = delete;
  ReportDocument& operator=(const ReportDocument&) = delete;

  // Content goes in between these two, laid out once at the end.
  void BeginContent();
  void EndContent();
  // Content, appended in order. The title also names the document and heads the
  // footer of every page.
  void Title(const QString& title, const QStringList& lines);
  void Heading(const QString& text);  // numbered "1. …" in order of appearance
  void Subheading(const QString& text);
  void Paragraph(const QString& text);
  // A table under a header row repeated on every page; cells of the columns marked
  // `numeric` are right-aligned. `width_percent` of the text width.
  void Table(const QStringList& header, const std::vector<QStringList>& rows,
             const std::vector<bool>& numeric, int width_percent = 100);
  // A picture `size` CSS pixels large (96 per inch), recorded by Svg() at that size.
  void Picture(const QString& name, QSizeF size, const QByteArray& svg);

  // Pages of `device` (its page size and margins) with a footer line: the page count.
  int LayOut(QPagedPaintDevice& device);
  // Lays out and paints every page; false when the device refuses a page.
  bool Paint(QPagedPaintDevice& device);
  // One file, the pictures in it as data URLs.
  QString Html();
  // ODF text, the pictures inside its package.
  QByteArray Odt();

  const QTextDocument& Document() const { return document_; }
  // The names of the pictures in order.
  QStringList PictureNames() const;
  // The body's height on a page after LayOut, in device pixels.
  double PageHeight() const { return page_height_; }

 private:
  struct Recorded {
    QString name;
    QSizeF size;
    std::shared_ptr<PictureRenderer> svg;
  };
  friend class ReportPictureHandler;
  const Recorded* Find(const QString& name) const;
  void KeepPicturesWhole(double device_scale);
  QTextCursor NewBlock(const QTextBlockFormat& block, const QTextCharFormat& chars);
  static QByteArray Png(const Recorded& picture);

  QTextDocument document_;
  std::unique_ptr<QTextCursor> batch_;  // the edit block of BeginContent
  std::vector<Recorded> pictures_;
  int headings_ = 0;
  bool after_table_ = false;  // the document ends in the empty block after a table
  double page_height_ = 0;
  QString footer_;
  std::unique_ptr<ReportPictureHandler> handler_;
};
