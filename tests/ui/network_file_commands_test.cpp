// "Открыть сеть…" and "Сохранить сеть…" through the real window: the shortcuts, Qt's
// file dialog answered by typing, the error boxes read and closed.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "platform/error_box.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/probe.h"
#include "tests/support/typing.h"

namespace {

// Drives the open and save commands of the main window and compares what they leave behind: the
// global tables, the texts of the parameter fields, the files and the number of change
// notifications. A test puts values into the globals with Store and into the fields with
// TypeFields, calls Save or Open, which press the shortcut while the file dialog is being
// answered, and then checks the returned FileDialogRun against Stored and FieldTexts. The tables
// belong to the whole process, so SetUp copies them before the window is shown and TearDown writes
// them back.
const QString kDiscardQuestion =
    QStringLiteral("Несохранённые изменения таблиц будут потеряны. Открыть сеть?");

// A snapshot of connectivity, node_rates and link_rate. A new member has to be copied in both
// Stored and Store, and must not bring padding bytes, because SameBits compares the raw memory.
struct Tables {
  ConnMatrix matrix;
  double rates[kNodeCount];
  double link;
};

Tables Stored() {
  Tables t;
  std::memcpy(&t.matrix, &connectivity, sizeof t.matrix);
  std::memcpy(t.rates, node_rates, sizeof t.rates);
  t.link = link_rate;
  return t;
}

// Writes the globals without notifying, so changes_ does not move and the window is not told.
// Tests use this to alter the tables behind its back.
void Store(const Tables& t) {
  std::memcpy(&connectivity, &t.matrix, sizeof t.matrix);
  std::memcpy(node_rates, t.rates, sizeof t.rates);
  link_rate = t.link;
}

// Stricter than == on doubles: 0 and -0 differ, and a value that comes back from the file one bit
// off fails.
bool SameBits(const Tables& a, const Tables& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each member is overwritten, so the result does not depend on the globals and a later call equals
// the tables stored from an earlier one.
Tables Unusual() {
  Tables t = Stored();
  // The matrix is not symmetric: [0][1] is 1 % 4 - 1 = 0 but [1][0] is 7 % 4 - 1 = 2, so reading
  // it transposed would be noticed.
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) t.matrix[r][c] = (r * 7 + c) % 4 - 1;  // -1 to 2
  // 0.1 + 0.2 is 0.30000000000000004 and needs 17 digits; 5e-324 is the smallest positive double.
  // The -2.5 has to pass through the file too.
  const double rates[kNodeCount] = {6.77718e-05, 1e-300, 0.1 + 0.2, 1.0 / 3, 5e-324,
                                    -2.5,        0,      1e300,     7e-5,    3.72877e-05};
  std::memcpy(t.rates, rates, sizeof rates);
  t.link = 1.2345678901234567e-07;
  return t;
}

class NetworkFileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the first assertion: GoogleTest calls TearDown even after a fatal failure here,
    // and it would otherwise store an uninitialised snapshot.
    saved_ = Stored();
    ASSERT_TRUE(dir_.isValid());
    // The form is the context object, so the connection ends with it and no lambda holding this
    // stays behind for the next test.
    QObject::connect(&network_events(), &NetworkEvents::changed, &form, [this] { ++changes_; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override { Store(saved_); }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The key press is handed over as a callback, so that the answering is in place when the dialog
  // comes up. A null path has the dialog cancelled.
  FileDialogRun Open(const QString& path) {
    // An earlier dialog or box may have taken the activation, and Qt matches a window's shortcut
    // only while that window is active.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return AnswerFileDialog(path, [&] { QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier); });
  }
  FileDialogRun Save(const QString& path) {
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return AnswerFileDialog(path, [&] { QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier); });
  }

  // Takes the texts unchecked, so "abc" or "0x10" get in and are converted only when a command
  // reads them. The order is that of FieldTexts.
  void TypeFields(const char* start, const char* end, const char* trials, const char* intervals,
                  const char* restoration) {
    const std::pair<QLineEdit*, const char*> fields[] = {{form.edit_jstart, start},
                                                         {form.edit_jend, end},
                                                         {form.edit_ntests, trials},
                                                         {form.edit_nbars, intervals},
                                                         {form.edit_repair_speed, restoration}};
    for (const auto& [field, text] : fields) TypeInto(field, QString::fromUtf8(text));
  }

  QStringList FieldTexts() const {
    return {form.edit_jstart->text(), form.edit_jend->text(), form.edit_ntests->text(),
            form.edit_nbars->text(), form.edit_repair_speed->text()};
  }

  TForm1 form{nullptr};
  // Signals counted since SetUp, or since a test last set it to 0 just before the step of
  // interest.
  int changes_ = 0;
  Tables saved_;

 private:
  QTemporaryDir dir_;
};

TEST_F(NetworkFileCommandsTest, SavedNetworkOpensBitForBitWithItsParameters) {
  Store(Unusual());
  TypeFields("3", "7", "100", "50", "0.0001234");
  // The point lies at the left edge, near the indicator. The default, the widget's centre, can
  // fall outside the part of a wide check box that reacts.
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(form.CheckBox1->Checked());

  const FileDialogRun saved = Save(Path("net"));  // the filter's extension is added
  EXPECT_EQ(saved.dialogs, 1);
  EXPECT_TRUE(saved.save_mode);
  EXPECT_EQ(saved.filters, QStringList({"Сеть Velmarin (*.json)", "Все файлы (*)"}));
  EXPECT_TRUE(saved.boxes.empty());
  ASSERT_TRUE(QFile::exists(Path("net.json")));

  // Tables, fields and check box all get other values, otherwise an open that did nothing would
  // pass.
  Store(saved_);
  TypeFields("0", "8", "6000", "20", "0.001");
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton, {}, QPoint(5, 5));
  changes_ = 0;

  const FileDialogRun opened = Open(Path("net.json"));
  EXPECT_EQ(opened.dialogs, 1);
  EXPECT_FALSE(opened.save_mode);
  EXPECT_TRUE(opened.boxes.empty());
  EXPECT_TRUE(SameBits(Stored(), Unusual()));
  EXPECT_EQ(FieldTexts(), QStringList({"3", "7", "100", "50", "0.0001234"}));
  EXPECT_TRUE(form.CheckBox1->Checked());
  EXPECT_TRUE(TForm1Probe(form).exp_repair());  // the check box's handler ran
  // One signal for the whole load, although the matrix, the intensities, five fields and a check
  // box were set.
  EXPECT_EQ(changes_, 1);
}

// The parameters are written as the read transfer converts them: the restoration
// intensity clamped, a hexadecimal count as its value; the tables as stored, not as
// typed.
TEST_F(NetworkFileCommandsTest, SavesParametersConvertedAndTablesAsStored) {
  // "0x10" has to be saved as 16, and 0.5 as 0.005.
  TypeFields("3", "8", "0x10", "20", "0.5");
  form.PageControl1->setCurrentIndex(1);
  TypeIntoCell(form.jfrTable, 0, 1, "9");  // typed, not stored
  form.PageControl1->setCurrentIndex(0);
  const FileDialogRun run = Save(Path("p.json"));
  // The message is evaluated only when the assertion fails, and then boxes[0] exists.
  ASSERT_EQ(run.boxes.size(), 0u) << run.boxes[0].text.toStdString();

  NetworkFile file;
  QFile f(Path("p.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ASSERT_EQ(ReadNetworkFile(f.readAll(), {20000, 499}, file), "");
  EXPECT_EQ(file.parameters.start, 3);
  EXPECT_EQ(file.parameters.trials, 16);
  EXPECT_EQ(file.parameters.restoration_intensity, 0.005);
  EXPECT_FALSE(file.parameters.restoration);
  EXPECT_EQ(file.node_intensities[0], node_rates[0]);
}

// The fields are converted before the file dialog is shown, hence no dialog at all and a single
// box. The selected text lets the next key press replace the bad entry.
TEST_F(NetworkFileCommandsTest, FieldThatDoesNotConvertWritesNothingAndGetsTheFocus) {
  TypeFields("0", "8", "abc", "20", "0.001");
  const FileDialogRun run = Save(Path("bad.json"));
  EXPECT_EQ(run.dialogs, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "'abc' is not a valid integer value.");
  EXPECT_FALSE(QFile::exists(Path("bad.json")));
  // Asks the window for its focus child, which does not depend on the window being active again
  // after the box.
  EXPECT_EQ(form.focusWidget(), form.edit_ntests);
  EXPECT_EQ(form.edit_ntests->selectedText(), "abc");
}

// A load must be checked to its end before anything is changed. The cases fail at different
// stages: a value's type, the size limit, the JSON syntax.
TEST_F(NetworkFileCommandsTest, BadFileChangesNothing) {
  QByteArray good;
  {
    ASSERT_EQ(Save(Path("good.json")).boxes.size(), 0u);
    QFile f(Path("good.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    good = f.readAll();
  }
  // replace() leaves the bytes alone when it finds nothing, so the first case needs "intervals":
  // 20 in the saved file. The second appends 1048576 spaces, which JSON allows after a document,
  // so that the size alone is wrong.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* problem;
  } cases[] = {
      {"fraction.json", QByteArray(good).replace("\"intervals\": 20", "\"intervals\": 2.5"),
       "parameters.intervals: ожидается целое число"},
      {"large.json", QByteArray(good).append(QByteArray(1024 * 1024, ' ')),
       "файл больше 1048576 байт"},
      {"text.txt", QByteArray("Velmarin"), "не документ JSON (ошибка у символа 1)"},
  };
  // Differs from the contents of the good file, so that a load carried out in part would show.
  Store(Unusual());
  TypeFields("1", "2", "3", "4", "0.002");
  changes_ = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(Path(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Writes the buffered bytes out before the window reads the file; f itself is still in scope
    // then.
    f.close();
    const FileDialogRun run = Open(Path(c.name));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(run.boxes[0].text,
              ErrorBoxText(QStringLiteral("Не удалось открыть сеть из файла \"%1\": %2")
                               .arg(Path(c.name), QString::fromUtf8(c.problem))));
    EXPECT_TRUE(SameBits(Stored(), Unusual()));
    EXPECT_EQ(FieldTexts(), QStringList({"1", "2", "3", "4", "0.002"}));
    EXPECT_FALSE(form.CheckBox1->Checked());
  }
  EXPECT_EQ(changes_, 0);
}

// The count needs no reset, because Store does not notify and nothing else has changed the network
// since SetUp.
TEST_F(NetworkFileCommandsTest, CancelledDialogsDoNothing) {
  Store(Unusual());
  EXPECT_EQ(Open(QString()).dialogs, 1);
  EXPECT_EQ(Save(QString()).dialogs, 1);
  EXPECT_TRUE(SameBits(Stored(), Unusual()));
  EXPECT_TRUE(QDir(Path("")).isEmpty());
  EXPECT_EQ(changes_, 0);
}

// The typed but unstored cell makes Open ask first. The driver answers Да, and the load then
// replaces the stored tables as well as the grid's text and mark.
TEST_F(NetworkFileCommandsTest, OpenWhileTheTablesAreShownReplacesTheirTexts) {
  Store(Unusual());
  ASSERT_EQ(Save(Path("n.json")).boxes.size(), 0u);
  Store(saved_);
  form.PageControl1->setCurrentIndex(1);
  // Column first, and both numbers one higher than the matrix's: this cell is [1][2]. The file
  // holds (7 + 2) % 4 - 1 = 0 there, so the 5 must give way to 0.
  TypeIntoCell(form.ConnectivityTable, 3, 2, "5");
  ASSERT_TRUE(form.ConnectivityTable->IsMarked(3, 2));
  const FileDialogRun run = Open(Path("n.json"));
  ASSERT_EQ(run.boxes.size(), 1u) << "the question, answered Да";
  EXPECT_EQ(run.boxes[0].text, kDiscardQuestion);
  EXPECT_EQ(run.boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(run.boxes[0].buttons, 2);
  EXPECT_EQ(run.dialogs, 1);
  EXPECT_TRUE(SameBits(Stored(), Unusual()));
  EXPECT_EQ(form.ConnectivityTable->Cells(3, 2), QString::number(Unusual().matrix[1][2]));
  EXPECT_FALSE(form.ConnectivityTable->IsMarked(3, 2));
}

// Values finer than the display survive tab switches and stores: the saved file stays
// the same, and a run on them goes as on the file's values.
TEST_F(NetworkFileCommandsTest, FineValuesSurviveTabSwitchesAndStores) {
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
  // one.
  auto bytes = [&](const QString& name) {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  form.PageControl1->setCurrentIndex(1);
  TypeIntoCell(form.jfrTable, 0, 1, "1e-12");
  TypeInto(form.edit_frtie, "4e-12");
  // Stores the typed texts; without it the save would write the old tables.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(Save(Path("first.json")).boxes.size(), 0u);
  ASSERT_TRUE(bytes("first.json").contains("1e-12"));
  // Each round is compared with the first file and not with the one before it, so a loss that
  // builds up slowly is found too.
  for (int round = 0; round < 3; ++round) {
    form.PageControl1->setCurrentIndex(0);
    form.PageControl1->setCurrentIndex(1);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const QString again = QStringLiteral("again%1.json").arg(round);
    ASSERT_EQ(Save(Path(again)).boxes.size(), 0u);
    EXPECT_EQ(bytes(again), bytes("first.json")) << round;
  }

  // Now the fine values come from a file while the tables tab is showing. Button1 then stores what
  // the grid holds, which must keep the bits of 1e-12 and not those of a rounded display.
  Tables fine = saved_;
  for (double& rate : fine.rates) rate = 1e-12;
  Store(fine);
  ASSERT_EQ(Save(Path("fine.json")).boxes.size(), 0u);
  Store(saved_);
  ASSERT_EQ(Open(Path("fine.json")).boxes.size(), 0u);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_TRUE(SameBits(Stored(), fine));
  form.PageControl1->setCurrentIndex(0);
  EXPECT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); }).empty());
}

// Typed texts not yet stored, on the tab showing or left: "Нет" keeps everything.
TEST_F(NetworkFileCommandsTest, OpenAsksFirstWhileTypedTextsAreNotStored) {
  Store(Unusual());
  ASSERT_EQ(Save(Path("n.json")).boxes.size(), 0u);
  Store(saved_);
  form.PageControl1->setCurrentIndex(1);
  EXPECT_EQ(Open(QString()).boxes.size(), 0u) << "nothing typed: no question";
  // In the second pass the tab is left after typing, which must neither store the text nor drop
  // it.
  for (const bool tab_showing : {true, false}) {
    SCOPED_TRACE(tab_showing ? "tab showing" : "tab left");
    form.PageControl1->setCurrentIndex(1);
    TypeIntoCell(form.jfrTable, 4, 1, "0.5");
    if (!tab_showing) form.PageControl1->setCurrentIndex(0);
    changes_ = 0;
    int dialogs = 0;  // a file dialog would be closed and counted
    // Open() cannot serve here, since its driver answers Да. The timer also runs inside a modal
    // window's event loop, so an unexpected file dialog is rejected instead of holding the test
    // up.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        ++dialogs;
        dialog->reject();
      }
    });
    closer.start();
    const auto boxes = CaptureBoxes([&] { form.action_open_network->trigger(); });
    ASSERT_EQ(boxes.size(), 1u);  // closed as by Esc: "Нет"
    EXPECT_EQ(boxes[0].text, kDiscardQuestion);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(SameBits(Stored(), saved_));
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(form.jfrTable->Cells(4, 1), "0.5");
    EXPECT_TRUE(form.jfrTable->IsMarked(4, 1));
  }
}

// A file with a built-in matrix sets the check box without its handler; any other
// matrix leaves it.
TEST_F(NetworkFileCommandsTest, OpenedBuiltInTopologyShowsInTheCheckBox) {
  ConnMatrix other = topology_base;
  // One entry in one direction is enough to match neither built-in matrix.
  other[0][9] = 1;
  const struct {
    const char* name;
    ConnMatrix matrix;
    bool checked_before;
    bool checked_after;
  } cases[] = {
      {"extended, box off", topology_extended, false, true},
      {"base, box on", topology_base, true, false},
      {"base, box off", topology_base, false, false},
      {"other, box on", other, true, true},
      {"other, box off", other, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tables t = saved_;
    t.matrix = c.matrix;
    t.rates[2] = 0.125;  // something besides the matrix differs
    Store(t);
    ASSERT_EQ(Save(Path("t.json")).boxes.size(), 0u);
    Store(saved_);
    {
      // Sets the starting state without the handler, which would write a topology into the tables.
      // The block ends before Open, so the load itself has to keep the handler quiet.
      const QSignalBlocker quiet(form.CheckBox2);
      form.CheckBox2->setChecked(c.checked_before);
    }
    changes_ = 0;
    ASSERT_EQ(Open(Path("t.json")).boxes.size(), 0u);
    EXPECT_EQ(form.CheckBox2->Checked(), c.checked_after);
    EXPECT_TRUE(SameBits(Stored(), t)) << "the loaded matrix and intensities kept";
    EXPECT_EQ(changes_, 1) << "the handler did not run";
  }
}

// The dialogs open where the last file was chosen, with the file's name proposed.
TEST_F(NetworkFileCommandsTest, DialogsOpenInTheLastFolderWithTheProposedName) {
  ASSERT_TRUE(QDir().mkpath(Path("sub")));
  // The default name is proposed until a file has been chosen. The cancelled dialogs that follow
  // change neither the folder nor the name.
  const FileDialogRun first = Save(Path("sub/a.json"));
  EXPECT_EQ(first.proposed_name, "сеть.json");
  const FileDialogRun open = Open(QString());
  EXPECT_EQ(open.folder, QDir(Path("sub")).absolutePath());
  EXPECT_EQ(open.proposed_name, "a.json");
  const FileDialogRun again = Save(QString());
  EXPECT_EQ(again.folder, QDir(Path("sub")).absolutePath());
  EXPECT_EQ(again.proposed_name, "a.json");
  // The chart command shares the folder but proposes a name of its own.
  const FileDialogRun chart =
      AnswerFileDialog(QString(), [&] { form.action_save_chart->trigger(); });
  EXPECT_EQ(chart.folder, QDir(Path("sub")).absolutePath());
  EXPECT_EQ(chart.proposed_name, "график.png");
}

// Permissions are checked with the file system user id, so that root too meets a
// folder it may not write.
class AsOtherUser {
 public:
  // setfsuid returns the previous id whether or not it succeeds, so old_ is what has to be put
  // back. An ordinary user gets the same id again; root becomes 65534, and leaving 0 also suspends
  // its right to pass over file permissions.
  AsOtherUser() : old_(setfsuid(geteuid() == 0 ? 65534 : geteuid())) {}
  ~AsOtherUser() { setfsuid(old_); }

 private:
  int old_;
};

TEST_F(NetworkFileCommandsTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
  const QString folder = Path("locked");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString path = folder + "/net.json";
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  // QTemporaryDir makes its folder for the owner alone. The other user must be able to pass
  // through it, or the save would fail there and not at the locked folder.
  ASSERT_TRUE(QFile::setPermissions(Path(""), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
  // The owner loses the write permission too, so the save also fails for an ordinary user, who
  // could still write to net.json itself but cannot create a file beside it.
  ASSERT_TRUE(QFile::setPermissions(
      folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  FileDialogRun run;
  {
    AsOtherUser other;
    run = Save(path);
  }
  // Comes before the assertions, because a test that left early with the folder locked would keep
  // QTemporaryDir from removing it.
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_TRUE(run.boxes[0].text.startsWith(
      QStringLiteral("Не удалось сохранить сеть в файл \"%1\": ").arg(path)))
      << run.boxes[0].text.toStdString();
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old contents");
  // A helper file left over from the failed save would show up here.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"net.json"}));
}

}  // namespace
