// "Сохранить график…", "Копировать изображение" and "Копировать результаты" through the
// real window after a run: the files read back, the clipboard read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/mfUnit.h"
#include "platform/convert.h"
#include "tests/support/context_menu.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/probe.h"

namespace {

// Every test starts after a finished run made with the form's initial parameters; the files go to
// a temporary directory that is removed with the fixture.
class ChartExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.btnModeling, Qt::LeftButton);
    // The bars must be there as soon as the click returns, otherwise the exports below would have
    // nothing to show.
    ASSERT_GT(form.bgChart->Series(0)->Count(), 0);
    form.bgChart->replot();
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Every result, point and bar of the CSV file read back as the same double.
  void ExpectCsvExact();
  static double Number(QString cell) {
    return cell.replace(DecimalSeparator, QLatin1Char('.')).toDouble();
  }
  // Through the chart's context menu.
  FileDialogRun SaveChart(const QString& path) {
    // The menu command opens the file dialog, so it is run inside AnswerFileDialog, which gives
    // the path and returns the filters and error boxes seen.
    return AnswerFileDialog(
        path, [&] { EXPECT_TRUE(ChooseFromContextMenu(form.bgChart, form.action_save_chart)); });
  }

  TForm1 form{nullptr};

 private:
  QTemporaryDir dir_;
};

TEST_F(ChartExportTest, PngAtTwiceTheScreenSize) {
  const FileDialogRun run = SaveChart(Path("chart.png"));
  EXPECT_EQ(run.filters, QStringList({"Изображение PNG (*.png)", "Документ PDF (*.pdf)",
                                      "Таблица CSV (*.csv)", "Все файлы (*)"}));
  ASSERT_TRUE(run.boxes.empty());
  const QImage image(Path("chart.png"));
  ASSERT_FALSE(image.isNull());
  // Twice the width and twice the height, so four times the pixels of the widget.
  EXPECT_EQ(image.size(), form.bgChart->size() * 2);
  // The background gradient starts in aqua at the top.
  const QColor top = image.pixelColor(4, 4);
  EXPECT_EQ(top.red(), 0);
  EXPECT_NEAR(top.green(), 255, 3);
}

// A page of the chart's size in points.
TEST_F(ChartExportTest, PdfPageRendersThroughPoppler) {
  ASSERT_TRUE(SaveChart(Path("chart.pdf")).boxes.empty());
  QFile pdf(Path("chart.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with this signature.
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  pdf.close();
  // At 72 dots per inch one pixel is one point, so the page can be compared directly with the
  // widget's size. With -singlefile the output is page.png, with no page number added.
  const int status = QProcess::execute(
      "pdftoppm", {"-png", "-r", "72", "-singlefile", Path("chart.pdf"), Path("page")});
  ASSERT_EQ(status, 0) << "pdftoppm (poppler-utils) missing or failed";
  const QImage page(Path("page.png"));
  ASSERT_FALSE(page.isNull());
  // Converting the page size to whole pixels may round, so a few pixels of difference are allowed.
  EXPECT_NEAR(page.width(), form.bgChart->width(), 3);
  EXPECT_NEAR(page.height(), form.bgChart->height(), 3);
  const QColor top = page.pixelColor(page.width() / 2, 3);
  EXPECT_EQ(top.red(), 0);
  EXPECT_NEAR(top.blue(), 255, 8);
}

// Sections under header lines: parameters, results, curve points, bars; numbers with
// the user's decimal separator.
TEST_F(ChartExportTest, CsvHoldsParametersResultsAndEveryPointExactly) {
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    // Cells are divided by semicolons, so a decimal comma cannot split a number in two.
    DecimalSeparator = QLatin1Char(separator);
    // A failed assertion inside leaves only that function, so the loop goes on and the separator
    // is still put back below.
    ExpectCsvExact();
  }
  DecimalSeparator = QLatin1Char('.');
}

// A run made before the tables changed is marked in the file, in its first section.
TEST_F(ChartExportTest, CsvNotesARunMadeOnAnotherNetwork) {
  const QString note = "Примечание;расчёт сделан для другой сети: таблицы изменены после него";
  // Saves the chart again on each call and returns the text before the first blank line, which is
  // the parameter section.
  auto first_section = [&] {
    EXPECT_TRUE(SaveChart(Path("chart.csv")).boxes.empty());
    QFile file(Path("chart.csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split("\n\n").value(0);
  };
  EXPECT_FALSE(first_section().contains(note));
  // The click lands 8 pixels from the left edge, on the box itself and not on the empty part of a
  // wide widget.
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton, {}, QPoint(8, form.CheckBox2->height() / 2));
  EXPECT_TRUE(first_section().startsWith("параметр;значение\n" + note + "\n"));
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton, {}, QPoint(8, form.CheckBox2->height() / 2));
  // The note depends on what the tables hold now, not on whether they were ever touched: switching
  // back removes it.
  EXPECT_FALSE(first_section().contains(note)) << "the tables the run was made on again";
}

// Splits the saved file at blank lines and compares each section with the form's own data. Numbers
// are compared for equality, so too few digits in the file would fail the test.
void ChartExportTest::ExpectCsvExact() {
  ASSERT_TRUE(SaveChart(Path("chart.csv")).boxes.empty());
  QFile file(Path("chart.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList sections = QString::fromUtf8(file.readAll()).split("\n\n");
  ASSERT_EQ(sections.size(), 4);
  EXPECT_EQ(sections[0],
            "параметр;значение\nНачальный узел;0\nКонечный узел;8\nКоличество опытов;6000\n"
            "Количество интервалов;20\nВосстановление;0\nИнтенсивность восстановления;0" +
                QString(DecimalSeparator) + "001");

  TForm1Probe probe(form);
  const QStringList results = sections[1].split('\n');
  ASSERT_EQ(results.size(), 6);
  EXPECT_EQ(results[0], "результат;значение");
  // The run is made without repair, as the parameter section says, so the last two results are 0.
  const double expected[] = {probe.Tc(), probe.Tmin(), probe.Tmax(), 0, 0};
  const char* const names[] = {"Tc", "Tmin", "Tmax", "Trep", "Kr"};
  for (int i = 0; i < 5; ++i) {
    const QStringList cells = results[i + 1].split(';');
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0], names[i]);
    EXPECT_EQ(Number(cells[1]), expected[i]) << names[i];
  }

  // The file gives the curve before the bars, while in the chart the bars are series 0 and the
  // curve is series 1.
  const struct {
    int section;
    TChartSeries* series;
    const char* header;
  } tables[] = {{2, form.bgChart->Series(1), "t;P(t)"},
                {3, form.bgChart->Series(0), "t столбца;высота;метка"}};
  for (const auto& t : tables) {
    SCOPED_TRACE(t.header);
    // The bars are the last section, so the file's final line break would add an empty row;
    // trimmed() removes it.
    QStringList lines = t.series == form.bgChart->Series(0)
                            ? sections[t.section].trimmed().split('\n')
                            : sections[t.section].split('\n');
    // Taking the header off leaves one line for each point, so the count can be compared with the
    // series.
    ASSERT_EQ(lines.takeFirst(), t.header);
    ASSERT_EQ(lines.size(), t.series->Count());
    for (int i = 0; i < lines.size(); ++i) {
      const QStringList cells = lines[i].split(';');
      EXPECT_EQ(Number(cells[0]), t.series->XValue(i)) << i;
      EXPECT_EQ(Number(cells[1]), t.series->YValue(i)) << i;
      // Only the bar rows have a third cell, the label.
      if (cells.size() == 3) {
        EXPECT_EQ(cells[2], t.series->Label(i)) << i;
      }
    }
  }
}

// The extension alone decides the format, so an unknown one gives a single error box with the full
// path, and no file is left behind.
TEST_F(ChartExportTest, UnknownExtensionIsRefused) {
  const FileDialogRun run = SaveChart(Path("chart.gif"));
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, QStringLiteral("Не удалось сохранить график в файл \"%1\": тип "
                                              "файла задаётся расширением .png, .pdf или .csv.")
                                   .arg(Path("chart.gif")));
  EXPECT_FALSE(QFile::exists(Path("chart.gif")));
}

TEST_F(ChartExportTest, CopyImagePutsTheChartOnTheClipboard) {
  // Cleared first, so an image left by something else cannot pass for the copied one.
  QApplication::clipboard()->clear();
  ASSERT_TRUE(
      ChooseFromContextMenu(form.bgChart, form.findChild<QAction*>("action_copy_chart_image")));
  // The copy has the widget's own size, unlike the PNG file with its doubled one.
  EXPECT_EQ(QApplication::clipboard()->image().size(), form.bgChart->size());
}

TEST_F(ChartExportTest, CopyResultsGivesNameTabValueLines) {
  // The expected values are the texts shown in the window, so the copy carries the figures as
  // displayed, not the full digits of the CSV file.
  const QString expected =
      QStringLiteral(
          "Начальный узел\t0\nКонечный узел\t8\nКоличество опытов\t6000\n"
          "Количество интервалов\t20\nИнтенсивность восстановления\t0.001\n"
          "интенсивность восстановления по эксп. зак.\tнет\n"
          "Tc\t%1\nTmin\t%2\nTmax\t%3\nTrep\t0\nKr\t0\n")
          .arg(form.text_Tc->text(), form.text_Tmin->text(), form.text_Tmax->text());
  QApplication::clipboard()->clear();
  QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), expected);

  // The same command is reached from the menus of two result fields. The casts give the list one
  // element type.
  for (QWidget* result :
       {static_cast<QWidget*>(form.text_Tc), static_cast<QWidget*>(form.text_Kr)}) {
    QApplication::clipboard()->clear();
    ASSERT_TRUE(ChooseFromContextMenu(result, form.action_copy_results));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
  }
}

}  // namespace
