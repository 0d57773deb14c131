// The report of the extended network 0 -> 8 after a run, through the real window:
// written as PDF, HTML and ODF text and read back, its pages laid out whole, the same
// HTML twice, the print preview through the menu, a file that cannot be written; the
// pairs and terminals against the analysis window's tabs and closed forms; the two
// entries of the file menu that share a mnemonic.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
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
#include "ui/pairs_tab.h"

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

// The first table with a row headed `name`.
Cells TableWithRow(const QTextDocument& document, const QString& name) {
  for (QTextTable* table : Tables(document)) {
    Cells cells = TableCells(table);
    for (const QStringList& row : cells)
      if (row[0] == name) return cells;
  }
  return {};
}

// The second cell of the row headed `name`; empty when there is none.
QString Value(const Cells& cells, const QString& name) {
  for (const QStringList& row : cells)
    if (row.size() > 1 && row[0] == name) return row[1];
  return QString();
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
  // The rectangle of a block's first line in the document, where the layout put it (a
  // line moved to the next page lies below the block's own position).
  const auto first_line = [&](const QTextBlock& block) {
    return block.layout()->lineAt(0).rect().translated(layout->blockBoundingRect(block).topLeft());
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
  QStringList names;
  for (const Placed& picture : placed) names << picture.name;
  ASSERT_EQ(names, QStringList({"scheme.png", "run_chart.png", "analysis_chart.png",
                                "pairs_map.png", "terminals_chart.png"}));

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
  EXPECT_EQ(pictures, 5);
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
  EXPECT_EQ(pictures, 5);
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
  // the pairs, the terminals, the availability and the five best links to add.
  EXPECT_EQ(cells,
            11 * 11 + 12 * 2 + 6 * 2 + 6 * 3 + 6 * 2 + 25 * 4 + 5 * 2 + 4 * 2 + 7 * 2 + 6 * 3);
  for (const char* part :
       {"Все пары узлов", "Терминалы: все узлы 0–9", "Готовность с восстановлением элементов",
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
  EXPECT_EQ(without->PictureNames(), QStringList({"scheme.png", "analysis_chart.png",
                                                  "pairs_map.png", "terminals_chart.png"}));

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

  // Polled: the report is built first, under the progress window when it takes long.
  QString title;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll.stop();
    title = dialog->windowTitle();
    dialog->reject();
  });
  poll.start();
  QTest::keyClick(form.edit_ntests, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(title, "Печать отчёта");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), QStringList({"printed.pdf"}));
}

// The analysis window filled as its menu command fills it for the network of the main
// window (without the run), its "Все пары" tab calculated and "Все узлы" chosen on its
// terminals tab.
std::unique_ptr<Tform_analysis> AnalysisWindowWithAllTerminals(TForm1& form) {
  const AnalysisInput input = form.ReportState().network;
  NetworkAnalysis analysis;
  AnalyseNetwork(input, {}, analysis);
  auto window = std::make_unique<Tform_analysis>(&form);
  window->SetInput(input);
  window->ShowAnalysis(analysis, nullptr);
  window->show();
  window->analysis_tabs->setCurrentWidget(window->pairs_tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->pairs_tab->calculated(); }));
  for (int tab = 0; tab < window->analysis_tabs->count(); ++tab)
    if (window->analysis_tabs->tabText(tab) == "Терминалы")
      window->analysis_tabs->setCurrentIndex(tab);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTest::mouseClick(window->btn_terminals_all, Qt::LeftButton);
  return window;
}

TEST_F(ReportTest, PairsAndTerminalsAreTheFiguresOfTheirTabs) {
  QTextDocument parsed;
  parsed.setHtml(BuildReport(State())->Html());
  const std::unique_ptr<Tform_analysis> window = AnalysisWindowWithAllTerminals(form);
  for (int n = 0; n < kNodeCount; ++n) ASSERT_TRUE(window->terminal[n]->isChecked()) << n;

  const PairsTab& tab = *window->pairs_tab;
  const Cells pairs = TableWithRow(parsed, "Самая слабая пара");
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(Value(pairs, "Время t*"), tab.edit_pairs_time->text());
  EXPECT_EQ(Value(pairs, "Средняя по всем парам вероятность связи в момент t*"),
            tab.text_pairs_mean_r->Text());
  EXPECT_EQ(Value(pairs, "Среднее по всем парам время до разрыва"),
            tab.text_pairs_mean_mttf->Text());
  EXPECT_EQ(Value(pairs, "Самая слабая пара"), tab.text_pairs_weakest->Text());

  const Cells terminals = TableWithRow(parsed, "Среднее время до отсечения первого терминала");
  ASSERT_EQ(terminals.size(), 4u);
  EXPECT_EQ(Value(terminals, "Время t*"), window->edit_terminal_time->text());
  EXPECT_EQ(Value(terminals, "Вероятность, что все терминалы достижимы из узла 0 в момент t*"),
            window->text_terminal_r->Text());
  EXPECT_EQ(Value(terminals, "Среднее время до отсечения первого терминала"),
            window->text_terminal_mttf->Text());
}

// The terminals against independent figures: the start and end alone are the pair (its
// exact mean and its entry of all pairs), and every node of the tree needs every element
// up, R(t) = exp(-Λt) with Λ the sum of all intensities.
TEST_F(ReportTest, TerminalsAreThePairForTwoNodesAndTheClosedFormOnTheTree) {
  const auto terminal_figures = [](const QTextDocument& document, double& at, double& r,
                                   double& mttf) {
    const Cells cells = TableWithRow(document, "Среднее время до отсечения первого терминала");
    ASSERT_EQ(cells.size(), 4u);
    at = StrToFloat(cells[1][1]);
    r = StrToFloat(cells[2][1]);
    mttf = StrToFloat(cells[3][1]);
  };
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };

  ReportInput pair = State();
  pair.terminals = static_cast<NodeSet>(1u << 8);  // the start goes in by itself
  const std::unique_ptr<ReportDocument> report = BuildReport(pair);
  EXPECT_TRUE(PlainText(*report).contains("Терминалы: 0, 8"));
  double at = 0;
  double r = 0;
  double mttf = 0;
  terminal_figures(report->Document(), at, r, mttf);
  const double exact_mttf =
      StrToFloat(TableWithRow(report->Document(), "Сеть")[2][1]);  // the exact mean
  EXPECT_TRUE(near(at, exact_mttf)) << at << " " << exact_mttf;
  EXPECT_TRUE(near(mttf, exact_mttf)) << mttf << " " << exact_mttf;
  AllPairs all;
  AnalyseAllPairs(pair.network, at, {}, all);
  EXPECT_TRUE(near(r, all.pair[0][8].r_at)) << r << " " << all.pair[0][8].r_at;

  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);  // back to the tree
  ASSERT_EQ(connectivity, topology_base);
  QTextDocument tree;
  tree.setHtml(BuildReport(State())->Html());
  terminal_figures(tree, at, r, mttf);
  double rate = 9 * link_rate;
  for (double node : node_rates) rate += node;
  EXPECT_TRUE(near(mttf, 1 / rate)) << mttf << " " << 1 / rate;
  EXPECT_TRUE(near(r, std::exp(-rate * at))) << r << " " << std::exp(-rate * at);
}

// With the analysis window open, the terminals are the ones ticked on its tab, clicked
// as a user clicks them, and stay so after it closes; before it was opened, all nodes.
TEST_F(ReportTest, TerminalsAreTheOnesTickedInTheAnalysisWindow) {
  const auto terminals_heading = [&] {
    QTextDocument parsed;
    parsed.setHtml(BuildReport(State())->Html());
    const QStringList lines = parsed.toPlainText().split('\n').filter("Терминалы: ");
    return lines.value(0);
  };
  EXPECT_EQ(terminals_heading(), "Терминалы: все узлы 0–9");
  QString shown_r;
  EXPECT_TRUE(WithAnalysisWindow(
      [&] { form.action_exact_analysis->trigger(); },
      [&](Tform_analysis& window) {
        for (int tab = 0; tab < window.analysis_tabs->count(); ++tab)
          if (window.analysis_tabs->tabText(tab) == "Терминалы")
            window.analysis_tabs->setCurrentIndex(tab);
        auto* box = window.findChild<QCheckBox*>(QStringLiteral("terminal_3"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }));
        EXPECT_EQ(terminals_heading(), "Терминалы: 0, 8");  // the tab's own start
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->isChecked());
        shown_r = window.text_terminal_r->Text();
        QTextDocument parsed;
        parsed.setHtml(BuildReport(State())->Html());
        EXPECT_TRUE(parsed.toPlainText().contains("Терминалы: 0, 3, 8"));
        const Cells cells = TableWithRow(parsed, "Среднее время до отсечения первого терминала");
        EXPECT_EQ(Value(cells, "Вероятность, что все терминалы достижимы из узла 0 в момент t*"),
                  shown_r);
      }));
  EXPECT_FALSE(shown_r.isEmpty());
  EXPECT_EQ(terminals_heading(), "Терминалы: 0, 3, 8");
}

// The pixels of the report's analysis chart, as its HTML has it, in the colour of the
// exact curve with restoration; -1 without the chart.
int RestoredCurvePixels(ReportDocument& report) {
  const int at = static_cast<int>(report.PictureNames().indexOf("analysis_chart.png"));
  const QRegularExpression source("src=\"data:image/png;base64,([^\"]*)\"");
  auto it = source.globalMatch(report.Html());
  for (int i = 0; i < at && it.hasNext(); ++i) it.next();
  if (at < 0 || !it.hasNext()) return -1;
  const QImage chart =
      QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()), "PNG");
  int pixels = 0;
  for (int y = 0; y < chart.height(); ++y)
    for (int x = 0; x < chart.width(); ++x) {
      const QColor c = chart.pixelColor(x, y);
      if (c.red() > 110 && c.red() < 190 && c.green() < 60 && c.blue() > 130) ++pixels;
    }
  return pixels;
}

// With restoration in the run the chart is the window's: the exact curve with restoration
// drawn beside the one without; the report still fits four pages, and the restored curve
// asks whether to go on.
TEST_F(ReportTest, WithRestorationTheChartShowsBothExactCurves) {
  const int without = RestoredCurvePixels(*BuildReport(State()));
  ASSERT_GE(without, 0) << "no analysis chart in the HTML";
  EXPECT_EQ(without, 0);
  int asked_without = 0;
  ReportInput input = State();
  input.keep_going = [&] { return ++asked_without > 0; };
  BuildReport(input);

  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);  // restoration on
  RunCalculation();
  ASSERT_TRUE(form.ReportState().run->restoration);
  const std::unique_ptr<ReportDocument> report = BuildReport(State());
  EXPECT_GT(RestoredCurvePixels(*report), 200);
  const QString pdf = Path("with.pdf");
  SaveReport(*report, pdf);
  const QRegularExpressionMatch pages =
      QRegularExpression("Pages:\\s+(\\d+)").match(Output("pdfinfo", {pdf}));
  ASSERT_TRUE(pages.hasMatch()) << "pdfinfo (poppler-utils) missing or failed";
  EXPECT_GE(pages.captured(1).toInt(), 2);
  EXPECT_LE(pages.captured(1).toInt(), 4);
  // Nothing left off the pages: the last heading is printed.
  const QString text = Output("pdftotext", {pdf, "-"}).remove(QRegularExpression("\\s"));
  EXPECT_TRUE(text.contains("4.Ометодах")) << text.right(300).toStdString();

  int asked = 0;
  input = State();
  input.keep_going = [&] { return ++asked > 0; };
  BuildReport(input);
  EXPECT_GT(asked, asked_without);  // the restored curve asks as it goes
}

// An element of another pair that refuses the figures, and a node the start cannot reach:
// the pair's own figures stand, the part says why it has no figures or no curve.
TEST_F(ReportTest, PairsAndTerminalsSayWhyTheyHaveNothingToShow) {
  connectivity = topology_base;  // 0 -> 8 over 1 and 2 only
  node_rates[5] = -1e-5;
  const std::unique_ptr<ReportDocument> refused = BuildReport(State());
  const QString text = PlainText(*refused);
  // The pairs, the terminals and the links to add.
  EXPECT_EQ(text.count("Расчёт не выполняется: Отрицательная интенсивность отказа узла 5"), 3)
      << text.toStdString();
  EXPECT_TRUE(text.contains("Точное среднее время без отказов (без восстановления)"));
  EXPECT_FALSE(refused->PictureNames().contains("pairs_map.png"));
  EXPECT_FALSE(refused->PictureNames().contains("terminals_chart.png"));

  node_rates[5] = 6e-5;
  connectivity[8][9] = connectivity[9][8] = 0;  // node 9 alone
  const std::unique_ptr<ReportDocument> alone = BuildReport(State());
  EXPECT_TRUE(PlainText(*alone).contains(
      "Не все терминалы связаны с узлом 0: вероятность 0 с самого начала."));
  EXPECT_EQ(alone->PictureNames().filter("pairs_map.png").size(), 1);
  EXPECT_FALSE(alone->PictureNames().contains("terminals_chart.png"));
}

// Wherever the exact figures are cancelled, the whole report is: no part takes the
// cancel for a refusal of its network.
TEST_F(ReportTest, CancellingTheFiguresCancelsTheReport) {
  ReportInput input = State();
  int asked = 0;
  input.keep_going = [&] { return ++asked > 0; };
  ASSERT_FALSE(BuildReport(input)->PictureNames().isEmpty());
  const int all = asked;
  ASSERT_GE(all, 8);
  for (int stop = 1; stop <= all; stop += all / 8) {
    SCOPED_TRACE(stop);
    int left = stop;
    input.keep_going = [&] { return --left > 0; };
    EXPECT_THROW(BuildReport(input), ECalculationCancelled);
  }
}

// "&Открыть сеть…" and "Сохранить &отчёт…" share О in "&Файл": each press of О chooses
// the next of the two, Enter runs the one chosen; under a Latin layout Alt+A and J do the
// same. Nothing else in the menu takes the letter.
class FileMenuKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  struct Layout {
    const char* name;
    Qt::Key alt_key;  // with Alt: opens "&Файл"
    QString alt_text;
    Qt::Key letter_key;  // О
    QString letter_text;
  };

  static std::vector<Layout> Layouts() {
    return {{"Russian", Qt::Key(0x0424), QStringLiteral("ф"), Qt::Key(0x041E), QStringLiteral("о")},
            {"Latin", Qt::Key_A, QStringLiteral("a"), Qt::Key_J, QStringLiteral("j")}};
  }

  bool OpenFileMenu(const Layout& layout) {
    // Offscreen, a closed dialog gives the activation back to no window.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) return false;
    form.edit_ntests->setFocus();
    QTest::sendKeyEvent(QTest::Click, form.edit_ntests, layout.alt_key, layout.alt_text,
                        Qt::AltModifier);
    return QApplication::activePopupWidget() == form.N1;
  }
  QAction* PressLetter(const Layout& layout) {
    QTest::sendKeyEvent(QTest::Click, form.N1, layout.letter_key, layout.letter_text,
                        Qt::NoModifier);
    return form.N1->activeAction();
  }

  SavedNetwork saved_network;
  TForm1 form{nullptr};
};

TEST_F(FileMenuKeysTest, TheLetterOChoosesOpenAndReportInTurnAndEnterRunsTheChosen) {
  for (const Layout& layout : Layouts()) {
    SCOPED_TRACE(layout.name);
    ASSERT_TRUE(OpenFileMenu(layout));
    QList<QAction*> chosen;
    for (int press = 0; press < 4; ++press) chosen << PressLetter(layout);
    EXPECT_EQ(QApplication::activePopupWidget(), form.N1);  // choosing runs nothing
    EXPECT_EQ(chosen, QList<QAction*>({form.action_save_report, form.action_open_network,
                                       form.action_save_report, form.action_open_network}));
    form.N1->close();

    const struct {
      QAction* action;
      const char* dialog;
    } commands[] = {{form.action_open_network, "Открыть сеть"},
                    {form.action_save_report, "Сохранить отчёт"}};
    for (const auto& command : commands) {
      SCOPED_TRACE(command.dialog);
      const FileDialogRun run = AnswerFileDialog(QString(), [&] {
        ASSERT_TRUE(OpenFileMenu(layout));
        for (int press = 0; press < 2 && form.N1->activeAction() != command.action; ++press)
          PressLetter(layout);
        ASSERT_EQ(form.N1->activeAction(), command.action);
        QTest::keyClick(form.N1, Qt::Key_Return);
      });
      EXPECT_EQ(run.dialogs, 1);
      EXPECT_EQ(run.title, QString::fromUtf8(command.dialog));
      EXPECT_TRUE(run.boxes.empty());
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
  }
}

}  // namespace
