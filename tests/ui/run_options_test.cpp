// The run's options of the menu "Анализ": the element choice's items, the seed and the
// choice in the network file, and the run's seed and choice in the analysis window.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/mfUnit.h"
#include "platform/crt.h"
#include "tests/support/analysis_window.h"
#include "tests/support/answer.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "ui/analysis_window.h"

namespace {

class RunOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A shortcut pressed in the active main window, as a user presses it there.
  void Press(Qt::Key key) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.edit_ntests, key, Qt::ControlModifier);
  }
  void Save(const QString& path) {
    EXPECT_TRUE(AnswerFileDialog(path, [&] { Press(Qt::Key_S); }).boxes.empty());
  }

  // The analysis window's seed line and note, read while it is open.
  struct Shown {
    QString seed_line;
    QString note;
  };
  Shown Analysis() {
    Shown shown;
    EXPECT_TRUE(WithAnalysisWindow([&] { Press(Qt::Key_E); },
                                   [&](Tform_analysis& window) {
                                     shown.seed_line = window.text_mc_seed->text();
                                     shown.note = window.text_mc_note->isVisible()
                                                      ? window.text_mc_note->text()
                                                      : QString();
                                   }));
    return shown;
  }

  SavedNetwork saved_network;
  TForm1 form{nullptr};
  TForm1Probe probe{form};
  QTemporaryDir dir_;
};

TEST_F(RunOptionsTest, ElementChoiceItemsAreExclusiveAndTheListIsTheDefault) {
  EXPECT_EQ(form.menu_element_choice->title(), "Выбор отказавшего элемента");
  EXPECT_EQ(form.action_seed->text(), "&Начальное число…");
  EXPECT_TRUE(form.action_choice_list->isChecked());
  EXPECT_FALSE(form.action_choice_proportional->isChecked());
  form.action_choice_proportional->trigger();
  EXPECT_FALSE(form.action_choice_list->isChecked());
  EXPECT_TRUE(form.action_choice_proportional->isChecked());
  form.action_choice_proportional->trigger();  // an exclusive item stays checked
  EXPECT_TRUE(form.action_choice_proportional->isChecked());
  form.action_choice_list->trigger();
  EXPECT_TRUE(form.action_choice_list->isChecked());
}

// The extended network from the state 4242: the proportional run's interval covers the
// exact mean and the list walk's does not; the note is shown for the list only.
TEST_F(RunOptionsTest, AnalysisShowsTheRunsSeedAndChoiceAndTheNoteForTheListOnly) {
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  random_source.set_state(4242);
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  const Shown list = Analysis();
  EXPECT_EQ(list.seed_line,
            "Начальное число: 4242; выбор отказавшего элемента: по списку элементов (как задано)");
  EXPECT_TRUE(list.note.contains("первым элементам списка"));

  form.action_choice_proportional->trigger();
  random_source.set_state(4242);
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  const Shown proportional = Analysis();
  EXPECT_EQ(proportional.seed_line,
            "Начальное число: 4242; выбор отказавшего элемента: пропорционально интенсивностям");
  EXPECT_FALSE(proportional.note.contains("первым элементам списка"));
}

TEST_F(RunOptionsTest, NetworkFileKeepsTheSetSeedAndTheChoice) {
  const QString path = Path("net.json");
  // Without a set seed the file has none; the choice is always written.
  Save(path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QJsonObject p = QJsonDocument::fromJson(file.readAll()).object().value("parameters").toObject();
  file.close();
  EXPECT_FALSE(p.contains("seed"));
  EXPECT_EQ(p.value("element_choice").toString(), "list");

  // A file's seed sets the state the next run starts from, its choice the menu item.
  p["seed"] = 99;
  p["element_choice"] = "proportional";
  QJsonObject root = QJsonDocument::fromJson([&] {
                       file.open(QIODevice::ReadOnly);
                       const QByteArray bytes = file.readAll();
                       file.close();
                       return bytes;
                     }())
                         .object();
  root["parameters"] = p;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QJsonDocument(root).toJson());
  file.close();
  form.OpenNetwork(path);
  EXPECT_EQ(random_source.state(), 99u);
  EXPECT_TRUE(form.action_choice_proportional->isChecked());

  const QString again = Path("again.json");
  Save(again);
  QFile saved(again);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QJsonObject q =
      QJsonDocument::fromJson(saved.readAll()).object().value("parameters").toObject();
  EXPECT_EQ(q.value("seed").toDouble(), 99.0);
  EXPECT_EQ(q.value("element_choice").toString(), "proportional");

  // A file without a choice reads as the list; without a seed the state goes on.
  p.remove("seed");
  p.remove("element_choice");
  root["parameters"] = p;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QJsonDocument(root).toJson());
  file.close();
  random_source.set_state(1234);
  form.OpenNetwork(path);
  EXPECT_EQ(random_source.state(), 1234u);
  EXPECT_TRUE(form.action_choice_list->isChecked());
}

}  // namespace
