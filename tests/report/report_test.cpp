// The report of the extended network 0 -> 8 after a run, through the real window:
// written as PDF, HTML and ODF text and read back, its pages laid out whole, the same
// HTML twice, the print preview through the menu, a file that cannot be written.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>

#include "app/mfUnit.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "report/report.h"
#include "report/report_output.h"
#include "tests/support/analysis_window.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/locked_folder.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/shown_figure.h"
#include "ui/analysis_window.h"

namespace {

// The report's margins and the pages' resolution pdftoppm renders at.
constexpr double kLeftMm = 20;
constexpr double kTopMm = 15;
constexpr int kRenderDpi = 60;

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A table of a document as its cells' texts, row by row.
using Cells = std::vector<QStringList>;

Cells TableCells(QTextTable* table) {
  Cells cells;
  for (int r = 0; r < table->rows(); ++r) {
    QStringList row;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      row << cursor.selectedText();
    }
    cells.push_back(row);
  }
  return cells;
}

// Every table of the document, in order.
std::vector<QTextTable*> Tables(const QTextDocument& document) {
  std::vector<QTextTable*> tables;
  for (QTextFrame* frame : document.rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
  return tables;
}

// The table whose first header cell is `first`.
Cells TableHeaded(const QTextDocument& document, const QString& first) {
  for (QTextTable* table : Tables(document)) {
    Cells cells = TableCells(table);
    if (!cells.empty() && cells[0][0] == first) return cells;
  }
  return {};
}

// The numbered headings of a report, in order.
QStringList Headings(const ReportDocument& report) {
  static const QRegularExpression numbered("^\\d+\\. ");
  QStringList headings;
  for (QTextBlock block = report.Document().begin(); block.isValid(); block = block.next())
    if (numbered.match(block.text()).hasMatch()) headings << block.text();
  return headings;
}

QString PlainText(const ReportDocument& report) {
  return report.Document().toPlainText();
}

// Where a laid-out picture lies: its page and its rectangle on the page, in inches
// from the page's top-left corner.
struct Placed {
  QString name;
  int page;
  QRectF inches;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    if (!form.CheckBox2->isChecked()) QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
    RunCalculation();
  }

  void RunCalculation() {
    random_source.seed(2025);
    QTest::mouseClick(form.btnModeling, Qt::LeftButton);
    ASSERT_GT(form.bgChart->Series(0)->Count(), 0);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The state with a fixed date.
  ReportInput State() {
    ReportInput input = form.ReportState();
    input.date = QDate(2026, 3, 14);
    return input;
  }

  FileDialogRun SaveThroughMenu(const QString& path, const QString& filter = QString()) {
    return AnswerFileDialog(path, filter, [&] { form.action_save_report->trigger(); });
  }

  QString ReadText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
  }

  // The results and the tables as the windows show them.
  QStringList ShownResults() {
    return {form.text_Tc->Text(), form.text_Tmin->Text(), form.text_Tmax->Text(),
            form.text_Trep->Text(), form.text_Kr->Text()};
  }

  void TearDown() override { DecimalSeparator = QLatin1Char('.'); }

  SavedNetwork saved_network;
  TForm1 form{nullptr};
  TForm1Probe probe{form};

 private:
  QTemporaryDir dir_;
};

// Lays the report out on A4 as a PDF gets it, and gives where each picture landed;
// fails where a picture or a table cell crosses a page's end.
std::vector<Placed> LayOutWhole(ReportDocument& report, int& pages) {
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&sink);
  SetUpReportPage(pdf);
  pages = report.LayOut(pdf);
  const QTextDocument& document = report.Document();
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  const double page = report.PageHeight();
  const double dpi = pdf.logicalDpiY();
  const auto page_of = [&](double y) { return static_cast<int>(std::floor(y / page)); };
  const auto whole = [&](const QRectF& rect) {
    return page_of(rect.top()) == page_of(rect.bottom() - 1);
  };
  // The rectangle of a block's first line in the document, where the layout put it.
  const auto first_line = [&](const QTextBlock& block) {
    const QRectF bounds = layout->blockBoundingRect(block);
    return block.layout()->lineAt(0).rect().translated(bounds.topLeft() -
                                                       block.layout()->boundingRect().topLeft());
  };

  for (QTextTable* table : Tables(document)) {
    for (int r = 0; r < table->rows(); ++r) {
      const int row_page = page_of(first_line(table->cellAt(r, 0).begin().currentBlock()).top());
      for (int c = 0; c < table->columns(); ++c) {
        const QRectF cell = first_line(table->cellAt(r, c).begin().currentBlock());
        EXPECT_TRUE(whole(cell)) << "row " << r << " column " << c << " crosses a page end";
        EXPECT_EQ(page_of(cell.top()), row_page) << "row " << r << " split between pages";
      }
    }
  }

  std::vector<Placed> placed;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QTextImageFormat image = format.toImageFormat();
      QRectF line = first_line(block);
      // The picture centred on its line, as large as the layout made it.
      const QSizeF size = QSizeF(image.width(), image.height()) * (dpi / 96);
      line = QRectF(line.center().x() - size.width() / 2, line.bottom() - size.height(),
                    size.width(), size.height());
      EXPECT_TRUE(whole(line)) << image.name().toStdString() << " is cut";
      const int on = page_of(line.top());
      const QRectF in_page(line.left() / dpi + kLeftMm / 25.4,
                           (line.top() - on * page) / dpi + kTopMm / 25.4, line.width() / dpi,
                           line.height() / dpi);
      placed.push_back({image.name(), on, in_page});
    }
  }
  return placed;
}

// Share of pixels in `inches` of `page` that are not white, and of those with a
// colour (not grey).
void Ink(const QImage& page, const QRectF& inches, double& ink, double& colour) {
  const QRect area = QRectF(inches.topLeft() * kRenderDpi, inches.size() * kRenderDpi).toRect();
  int inked = 0;
  int coloured = 0;
  int all = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = page.pixelColor(x, y);
      ++all;
      if (pixel.lightness() < 245) ++inked;
      if (pixel.hsvSaturation() > 60) ++coloured;
    }
  }
  ink = all ? double(inked) / all : 0;
  colour = all ? double(coloured) / all : 0;
}

TEST_F(ReportTest, PdfFitsFourPagesWithVectorPicturesInkedWhereTheyLie) {
  const QString pdf = Path("report.pdf");
  const FileDialogRun run = SaveThroughMenu(pdf);
  EXPECT_EQ(run.title, "Сохранить отчёт");
  EXPECT_EQ(run.filters, QStringList({"Документ PDF (*.pdf)", "Веб-страница HTML (*.html *.htm)",
                                      "Текст ODF (*.odt)"}));
  ASSERT_TRUE(run.boxes.empty()) << run.boxes[0].text.toStdString();

  const QString info = Output("pdfinfo", {pdf});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) missing or failed";
  const QRegularExpressionMatch pages_line = QRegularExpression("Pages:\\s+(\\d+)").match(info);
  ASSERT_TRUE(pages_line.hasMatch());
  const int pages = pages_line.captured(1).toInt();
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 4);
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts")))
      << info.toStdString();
  // The pictures are vectors: the PDF holds no image.
  const QStringList images = Output("pdfimages", {"-list", pdf}).trimmed().split('\n');
  EXPECT_EQ(images.size(), 2) << images.join('\n').toStdString();  // the two header lines

  int laid_out = 0;
  const std::unique_ptr<ReportDocument> report = BuildReport(State());
  const std::vector<Placed> placed = LayOutWhole(*report, laid_out);
  EXPECT_EQ(laid_out, pages);
  ASSERT_EQ(placed.size(), 3u);

  ASSERT_EQ(
      QProcess::execute("pdftoppm", {"-png", "-r", QString::number(kRenderDpi), pdf, Path("page")}),
      0);
  for (const Placed& picture : placed) {
    SCOPED_TRACE(picture.name.toStdString());
    const QImage page(Path(QStringLiteral("page-%1.png").arg(picture.page + 1)));
    ASSERT_FALSE(page.isNull());
    double ink = 0;
    double colour = 0;
    Ink(page, picture.inches, ink, colour);
    EXPECT_GT(ink, 0.04);
    EXPECT_GT(colour, 0.005);
    // The band under the picture's bottom edge is the page, not more of the picture.
    Ink(page,
        picture.inches.translated(0, picture.inches.height() + 0.02)
            .adjusted(0, 0, 0, -picture.inches.height() + 0.05),
        ink, colour);
    EXPECT_LT(colour, 0.01);
  }
  // The main chart's aqua background at the top of its picture.
  const auto chart = std::find_if(placed.begin(), placed.end(),
                                  [](const Placed& p) { return p.name == "run_chart.png"; });
  ASSERT_NE(chart, placed.end());
  const QImage page(Path(QStringLiteral("page-%1.png").arg(chart->page + 1)));
  const QPointF top =
      (chart->inches.topLeft() + QPointF(chart->inches.width() / 2, 0.05)) * kRenderDpi;
  const QColor aqua = page.pixelColor(top.toPoint());
  EXPECT_LT(aqua.red(), 40);
  EXPECT_GT(aqua.green(), 200);
}

TEST_F(ReportTest, HtmlHoldsTheWindowsNumbersAndItsPictures) {
  const QString html_path = Path("report.html");
  ASSERT_TRUE(SaveThroughMenu(html_path).boxes.empty());
  const QString html = ReadText(html_path);
  QTextDocument parsed;
  parsed.setHtml(html);

  // The connection matrix and the intensities as the "Таблицы" tab shows them.
  form.PageControl1->setCurrentWidget(form.TabSheet2);
  QApplication::processEvents();
  const Cells matrix = TableHeaded(parsed, "Из \\ в");
  ASSERT_EQ(matrix.size(), 11u);
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c)
      EXPECT_EQ(matrix[r + 1][c + 1], form.ConnectivityTable->Cells(c + 1, r + 1)) << r << c;
  const Cells rates = TableHeaded(parsed, "Элемент");
  ASSERT_EQ(rates.size(), 12u);
  for (int n = 0; n < kNodeCount; ++n) EXPECT_EQ(rates[n + 1][1], form.jfrTable->Cells(n, 1));
  EXPECT_EQ(rates[11][1], form.edit_frtie->Text());

  const Cells parameters = TableHeaded(parsed, "Параметр");
  ASSERT_EQ(parameters.size(), 6u);
  const QString fields[] = {form.edit_jstart->Text(), form.edit_jend->Text(),
                            form.edit_ntests->Text(), form.edit_nbars->Text()};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(parameters[i + 1][1], fields[i]);
  EXPECT_EQ(parameters[5][1], "нет");
  const Cells results = TableHeaded(parsed, "Результат");
  ASSERT_EQ(results.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(results[i + 1][1], ShownResults()[i]);

  // The analysis window's importance table and availability, opened as a user opens it.
  Cells shown;
  QString availability;
  EXPECT_TRUE(WithAnalysisWindow(
      [&] { form.action_exact_analysis->trigger(); },
      [&](Tform_analysis& window) {
        if (auto* label = window.findChild<QLabel*>(QStringLiteral("text_availability")))
          availability = label->text();
        QTableWidget* table = window.ImportanceTable;
        for (int r = 0; r < table->rowCount(); ++r) {
          QStringList row;
          for (int c = 0; c < table->columnCount(); ++c) row << table->item(r, c)->text();
          shown.push_back(row);
        }
      }));
  Cells importance = TableHeaded(parsed, "Элемент");
  for (QTextTable* table : Tables(parsed)) {
    const Cells cells = TableCells(table);
    if (cells[0].size() == 4 && cells[0][0] == "Элемент") importance = cells;
  }
  ASSERT_EQ(importance.size(), 25u);  // 24 items under the header
  importance.erase(importance.begin());
  for (QStringList& row : importance)
    for (QString& cell : row) cell = AsShown(cell);
  EXPECT_EQ(importance, shown);
  QString a_in_report;
  for (QTextTable* table : Tables(parsed)) {
    const Cells cells = TableCells(table);
    for (const QStringList& row : cells)
      if (row.size() == 2 && row[0] == "Коэффициент готовности A") a_in_report = row[1];
  }
  ASSERT_FALSE(a_in_report.isEmpty());
  EXPECT_TRUE(availability.contains("A = " + a_in_report)) << availability.toStdString();

  // One file: every picture a PNG data URL, nothing linked.
  const QRegularExpression source("src=\"([^\"]*)\"");
  int pictures = 0;
  for (auto it = source.globalMatch(html); it.hasNext(); ++pictures) {
    const QString url = it.next().captured(1);
    ASSERT_TRUE(url.startsWith("data:image/png;base64,")) << url.left(40).toStdString();
    const QImage image = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 500);
  }
  EXPECT_EQ(pictures, 3);
  EXPECT_FALSE(html.contains("href="));
}

TEST_F(ReportTest, OdtIsAZipPackageWithTheTextTablesAndPictures) {
  const QString odt = Path("report.odt");
  ASSERT_TRUE(SaveThroughMenu(odt).boxes.empty());
  const QStringList entries = Output("unzip", {"-Z1", odt}).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(entries.isEmpty()) << "unzip missing or the file is no zip";
  EXPECT_EQ(entries[0], "mimetype");
  EXPECT_TRUE(entries.contains("content.xml"));
  EXPECT_TRUE(entries.contains("META-INF/manifest.xml"));
  int pictures = 0;
  for (const QString& entry : entries) {
    if (!entry.startsWith("Pictures/")) continue;
    ++pictures;
    QProcess unzip;
    unzip.start("unzip", {"-p", odt, entry});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_FALSE(QImage::fromData(unzip.readAllStandardOutput()).isNull()) << entry.toStdString();
  }
  EXPECT_EQ(pictures, 3);
  EXPECT_EQ(Output("unzip", {"-p", odt, "mimetype"}), "application/vnd.oasis.opendocument.text");

  // The paragraphs and the cells' texts of content.xml.
  QXmlStreamReader xml(Output("unzip", {"-p", odt, "content.xml"}));
  QStringList paragraphs;
  int cells = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.qualifiedName() == QLatin1String("table:table-cell")) ++cells;
    if (xml.qualifiedName() == QLatin1String("text:p") ||
        xml.qualifiedName() == QLatin1String("text:h"))
      paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements);
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  for (const char* heading : {"1. Сеть", "2. Моделирование", "3. Точный расчёт", "4. О методах"})
    EXPECT_TRUE(paragraphs.contains(QString::fromUtf8(heading))) << heading;
  EXPECT_TRUE(paragraphs.contains(form.text_Tc->Text()));
  // The matrix, the intensities, the parameters, the results, the figures, the importance,
  // the availability and the five best links to add.
  EXPECT_EQ(cells, 11 * 11 + 12 * 2 + 6 * 2 + 6 * 3 + 6 * 2 + 25 * 4 + 7 * 2 + 6 * 3);
  for (const char* part : {"Готовность с восстановлением элементов",
                           "Лучшие связи для добавления (по точному среднему времени без отказов)"})
    EXPECT_TRUE(paragraphs.contains(QString::fromUtf8(part))) << part;
}

TEST_F(ReportTest, SameStateGivesTheSameHtmlAndPdf) {
  const QString first = BuildReport(State())->Html();
  EXPECT_EQ(BuildReport(State())->Html(), first);
  ReportInput later = State();
  later.date = later.date.addDays(300);
  const QStringList a = first.split('\n');
  const QStringList b = BuildReport(later)->Html().split('\n');
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (int i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  EXPECT_EQ(differing, 1);

  // The PDF apart from its creation date.
  QString pdfs[2];
  for (QString& pdf : pdfs) {
    const QString path = Path(QStringLiteral("same-%1.pdf").arg(&pdf - pdfs));
    SaveReport(*BuildReport(State()), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    pdf = QString::fromLatin1(file.readAll());
    pdf.replace(QRegularExpression("/CreationDate \\(D:[^)]*\\)"), "");
  }
  EXPECT_TRUE(pdfs[0] == pdfs[1]);
}

TEST_F(ReportTest, PrintPreviewOpensAndClosesFromTheMenu) {
  const QStringList results = ShownResults();
  int preview_pages = -1;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!preview || !preview->isVisible()) return;
    poll.stop();
    EXPECT_EQ(preview->objectName(), "PrintPreviewDialog");
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    preview_pages = pages->pageCount();
    QTest::keyClick(preview, Qt::Key_Escape);
  });
  poll.start();
  QMenuBar* bar = form.MainMenu1;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.N1->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.N1));
  QTest::mouseClick(form.N1, Qt::LeftButton, {},
                    form.N1->actionGeometry(form.action_print_preview).center());
  QApplication::processEvents();
  EXPECT_GE(preview_pages, 2);
  EXPECT_LE(preview_pages, 4);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(ShownResults(), results);
}

TEST_F(ReportTest, FailedWriteSaysSoAndKeepsTheOldFile) {
  const FileDialogRun run = SaveIntoLockedFolder(
      Path(""), "report.pdf", [&](const QString& path) { return SaveThroughMenu(path); });
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_TRUE(run.boxes[0].text.startsWith(
      QStringLiteral("Не удалось сохранить отчёт в файл \"%1\": ").arg(Path("locked/report.pdf"))))
      << run.boxes[0].text.toStdString();

  // Cancelling writes nothing; an unknown type is refused.
  EXPECT_EQ(SaveThroughMenu(QString()).dialogs, 1);
  const FileDialogRun gif = SaveThroughMenu(Path("report.gif"));
  ASSERT_EQ(gif.boxes.size(), 1u);
  EXPECT_TRUE(gif.boxes[0].text.endsWith("тип файла задаётся расширением .pdf, .html или .odt."));
  EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), QStringList());
}

// The user's decimal separator, as the windows show the numbers.
TEST_F(ReportTest, NumbersTakeTheUsersDecimalSeparator) {
  DecimalSeparator = QLatin1Char(',');
  form.UpdateData(0);  // the fields as the window writes them with this separator
  RunCalculation();
  ASSERT_TRUE(form.text_Tc->Text().contains(','));
  QTextDocument parsed;
  parsed.setHtml(BuildReport(State())->Html());
  const Cells results = TableHeaded(parsed, "Результат");
  ASSERT_EQ(results.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(results[i + 1][1], ShownResults()[i]);
  const Cells figures = TableHeaded(parsed, "Величина");
  ASSERT_GE(figures.size(), 3u);
  EXPECT_TRUE(figures[2][1].contains(',')) << figures[2][1].toStdString();
  EXPECT_FALSE(figures[2][1].contains('.'));
}

// A part with nothing to show is left out and the numbering closes up.
TEST_F(ReportTest, PartsWithNothingToShowAreLeftOut) {
  const QStringList all = {"1. Сеть", "2. Моделирование", "3. Точный расчёт", "4. О методах"};
  EXPECT_EQ(Headings(*BuildReport(State())), all);

  // The run stands beside the exact figures only on its own network.
  ReportInput other_nodes = State();
  other_nodes.network.end = 5;
  other_nodes.run->on_this_network = false;
  other_nodes.run->matches_analysis = false;
  const std::unique_ptr<ReportDocument> moved = BuildReport(other_nodes);
  EXPECT_EQ(Headings(*moved), all);
  EXPECT_TRUE(PlainText(*moved).contains("его сеть не та, что описана выше"));
  EXPECT_FALSE(PlainText(*moved).contains("Моделирование, Tc ± 95 %"));
  EXPECT_TRUE(PlainText(*BuildReport(State())).contains("Моделирование, Tc ± 95 %"));

  TForm1 fresh(nullptr);
  ReportInput no_run = fresh.ReportState();
  ASSERT_FALSE(no_run.run.has_value());
  const std::unique_ptr<ReportDocument> without = BuildReport(no_run);
  EXPECT_EQ(Headings(*without), QStringList({"1. Сеть", "2. Точный расчёт", "3. О методах"}));
  EXPECT_EQ(without->PictureNames(), QStringList({"scheme.png", "analysis_chart.png"}));

  // A negative intensity on the path: no exact analysis either.
  node_rates[1] = -1e-5;
  const std::unique_ptr<ReportDocument> refused = BuildReport(fresh.ReportState());
  EXPECT_EQ(Headings(*refused), QStringList({"1. Сеть", "2. Точный расчёт", "3. О методах"}));
  EXPECT_TRUE(PlainText(*refused).contains("Для этой сети точный расчёт не выполняется: "));
  EXPECT_EQ(refused->PictureNames(), QStringList({"scheme.png"}));
}

// A printer that cannot take the pages is an error; a cancelled print dialog does nothing.
TEST_F(ReportTest, PrinterFailureIsAnErrorAndCancellingPrintsNothing) {
  const std::unique_ptr<ReportDocument> report = BuildReport(State());
  QPrinter unwritable;
  unwritable.setOutputFormat(QPrinter::PdfFormat);
  unwritable.setOutputFileName(Path("no/such/folder/report.pdf"));
  EXPECT_THROW(PrintReport(*report, unwritable), Exception);

  QPrinter to_file;
  to_file.setOutputFormat(QPrinter::PdfFormat);
  to_file.setOutputFileName(Path("printed.pdf"));
  SetUpReportPage(to_file);
  PrintReport(*report, to_file);
  EXPECT_TRUE(QFile::exists(Path("printed.pdf")));

  QString title;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    dialog->reject();
  });
  QTest::keyClick(form.edit_ntests, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(title, "Печать отчёта");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), QStringList({"printed.pdf"}));
}

}  // namespace
