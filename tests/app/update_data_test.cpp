// The transfer between the parameter and result fields and the calculation state.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "app/mfUnit.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/events.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/probe.h"
#include "tests/support/typing.h"

namespace {

class UpdateDataTest : public ::testing::Test {
 protected:
  TForm1 form{nullptr};
  // Built from form, so it must be declared after it: members are constructed in the order of
  // their declaration.
  TForm1Probe state{form};

  // Reads the fields; returns the text of the error box, empty when none.
  QString Read() {
    QString shown;
    // UpdateData(1) moves the fields into the state. HandleEvent turns an exception from it into
    // an error box, and CaptureBoxes records that box so that its text can be returned.
    const auto boxes = CaptureBoxes([&] { HandleEvent([&] { form.UpdateData(1); }); });
    if (!boxes.empty()) shown = boxes[0].text;
    return shown;
  }
};

TEST_F(UpdateDataTest, StartsAtTheDefaults) {
  EXPECT_EQ(form.edit_jstart->Text(), "0");
  EXPECT_EQ(form.edit_jend->Text(), "8");
  EXPECT_EQ(form.edit_ntests->Text(), "6000");
  EXPECT_EQ(form.edit_nbars->Text(), "20");
  EXPECT_EQ(form.edit_repair_speed->Text(), "0.001");
  for (TStaticText* result :
       {form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr})
    EXPECT_EQ(result->Text(), "0") << result->objectName().toStdString();
  EXPECT_FALSE(form.CheckBox1->Checked());
  EXPECT_FALSE(state.exp_repair());
  EXPECT_EQ(state.jstart(), 0);
  EXPECT_EQ(state.jend(), 8);
  EXPECT_EQ(state.ntests(), 6000);
  EXPECT_EQ(state.nbars(), 20);
  EXPECT_EQ(state.repair_speed(), 0.001);
}

TEST(UpdateDataSeparator, RestorationIntensityUsesTheUsersSeparator) {
  // The constructor already formats the field, so the separator is set before the form is built.
  // It is a global, hence the return to a point at the end, which the other tests count on.
  DecimalSeparator = QLatin1Char(',');
  TForm1 form(nullptr);
  EXPECT_EQ(form.edit_repair_speed->Text(), "0,001");
  DecimalSeparator = QLatin1Char('.');
}

TEST(UpdateDataSeed, SeedsTheRandomSourceFromTheClock) {
  const std::uint32_t before = TimeSeconds();
  TForm1 form(nullptr);
  const std::uint32_t seeded = random_source.state();
  const std::uint32_t after = TimeSeconds();
  bool matches = false;
  // The clock may tick while the form is built, so every second from before to after is tried:
  // with 100 and 101, a state seeded from either counts as a match.
  for (std::uint32_t t = before; t <= after; ++t) {
    RandomSource expected;
    expected.seed(t);
    matches = matches || expected.state() == seeded;
  }
  EXPECT_TRUE(matches);
}

TEST_F(UpdateDataTest, ReadsTypedValues) {
  TypeInto(form.edit_jstart, "3");
  TypeInto(form.edit_jend, "3");
  TypeInto(form.edit_ntests, "-5");
  TypeInto(form.edit_nbars, "499");
  TypeInto(form.edit_repair_speed, "0.003");
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(state.jstart(), 3);
  EXPECT_EQ(state.jend(), 3);
  EXPECT_EQ(state.ntests(), -5);
  EXPECT_EQ(state.nbars(), 499);
  EXPECT_EQ(state.repair_speed(), 0.003);
}

TEST_F(UpdateDataTest, NodeFieldsTakeOneDigitOnly) {
  // The letters are refused, 7 is taken, and 5 finds the one-digit field full, so it does not
  // replace the 7.
  TypeInto(form.edit_jstart, "a7x5");
  EXPECT_EQ(form.edit_jstart->Text(), "7");
}

// A field whose text fails: the fields before it are stored, it and those after it not.
struct FailingField {
  // The object name of the field, by which the test finds both the widget and its place in the
  // reading order.
  const char* field;
  const char* text;
  const char* message;
};

// The limits are tried one step outside: 20001 against 20000, -1 and 500 against 0 to 499.
// 99999999999 does not fit a 32-bit integer and so gets the conversion message, not the one about
// the limit.
const FailingField kFailingFields[] = {
    {"edit_jstart", "", "'' is not a valid integer value."},
    {"edit_jend", "", "'' is not a valid integer value."},
    {"edit_ntests", "12a", "'12a' is not a valid integer value."},
    {"edit_ntests", "", "'' is not a valid integer value."},
    {"edit_ntests", "  ", "'  ' is not a valid integer value."},
    {"edit_ntests", "99999999999", "'99999999999' is not a valid integer value."},
    {"edit_ntests", "20001", "Недопустимое количество опытов '20001': допустимо не более 20000."},
    {"edit_nbars", "1.5", "'1.5' is not a valid integer value."},
    {"edit_nbars", "-1", "Недопустимое количество интервалов '-1': допустимо от 0 до 499."},
    {"edit_nbars", "500", "Недопустимое количество интервалов '500': допустимо от 0 до 499."},
    {"edit_repair_speed", "0,002", "'0,002' is not a valid floating point value."},
    {"edit_repair_speed", "abc", "'abc' is not a valid floating point value."},
    {"edit_repair_speed", "", "'' is not a valid floating point value."},
};

TEST_F(UpdateDataTest, FailedReadStoresOnlyTheFieldsBeforeTheFailingOne) {
  const char* order[] = {"edit_jstart", "edit_jend", "edit_ntests", "edit_nbars",
                         "edit_repair_speed"};
  // All rows share one form, so the state is put back first; otherwise the 2, 5 and 100 stored by
  // an earlier row would pass for values stored by this one.
  for (const FailingField& c : kFailingFields) {
    // Known state, then new valid texts everywhere and the bad one in its field.
    state.jstart() = 0, state.jend() = 8, state.ntests() = 6000, state.nbars() = 20;
    state.repair_speed() = 0.001;
    TypeInto(form.edit_jstart, "2");
    TypeInto(form.edit_jend, "5");
    TypeInto(form.edit_ntests, "100");
    TypeInto(form.edit_nbars, "7");
    TypeInto(form.edit_repair_speed, "0.004");
    auto* failing = form.findChild<QLineEdit*>(c.field);
    ASSERT_NE(failing, nullptr);
    failing->setText(QString::fromUtf8(c.text));

    EXPECT_EQ(Read(), QString::fromUtf8(c.message)) << c.field << " '" << c.text << "'";
    // Counts the fields read before the failing one. For edit_ntests it is 2: jstart and jend
    // become 2 and 5, while ntests, nbars and the intensity stay at 6000, 20 and 0.001. The search
    // has no end check, so each row must name a field listed in order.
    int fails_at = 0;
    while (QString::fromLatin1(order[fails_at]) != QLatin1String(c.field)) ++fails_at;
    EXPECT_EQ(state.jstart(), fails_at > 0 ? 2 : 0) << c.field;
    EXPECT_EQ(state.jend(), fails_at > 1 ? 5 : 8) << c.field;
    EXPECT_EQ(state.ntests(), fails_at > 2 ? 100 : 6000) << c.field;
    EXPECT_EQ(state.nbars(), fails_at > 3 ? 7 : 20) << c.field;
    // The intensity is read last, so no row gets as far as storing 0.004.
    EXPECT_EQ(state.repair_speed(), 0.001) << c.field;
    EXPECT_EQ(failing->text(), QString::fromUtf8(c.text)) << "the read changes no text";
  }
}

TEST_F(UpdateDataTest, ClampsTheRestorationIntensityWithoutTouchingItsText) {
  const struct {
    const char* text;
    double used;
  } cases[] = {{"0.02", 0.005},    {"0.005", 0.005},   {"0.0049", 0.0049},
               {"0.0001", 0.0001}, {"0.0005", 0.0005}, {"0.00005", 0.0001},
               {"0", 0.0001},      {"-3", 0.0001},     {"1e9", 0.005}};
  // The value used is held between 0.0001 and 0.005, ends included: 0.02 becomes 0.005 and 0.00005
  // becomes 0.0001, with no message.
  for (const auto& c : cases) {
    TypeInto(form.edit_repair_speed, c.text);
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(state.repair_speed(), c.used) << c.text;
    EXPECT_EQ(form.edit_repair_speed->Text(), c.text);
  }
  // The last row left "1e9" in the field and 0.005 in the state; a write replaces the text with
  // the value in use.
  form.UpdateData(0);
  EXPECT_EQ(form.edit_repair_speed->Text(), "0.005");
}

TEST_F(UpdateDataTest, WriteShowsResultsAndResetsANegativeTmin) {
  state.Tc() = 14634.25;
  state.Tmax() = 52000.5;
  state.Trep() = 900.125;
  state.Kr() = 0.94;
  // NaN compares false with everything, so a plain test for a value below zero would let it
  // through; both cases must end as 0.
  for (double tmin : {-3.05e-10, std::nan("")}) {
    state.Tmin() = tmin;
    form.UpdateData(0);
    EXPECT_EQ(state.Tmin(), 0.0);
    EXPECT_EQ(form.text_Tmin->Text(), "0");
  }
  EXPECT_EQ(form.text_Tc->Text(), "14634.25");
  EXPECT_EQ(form.text_Tmax->Text(), "52000.5");
  // Restoration off: Trep and Kr show 0 but keep their values.
  EXPECT_EQ(form.text_Trep->Text(), "0");
  EXPECT_EQ(form.text_Kr->Text(), "0");
  EXPECT_EQ(state.Trep(), 900.125);
  EXPECT_EQ(state.Kr(), 0.94);
}

TEST_F(UpdateDataTest, RestorationCheckBoxSetsTheFlagOnly) {
  state.Trep() = 900.125;
  state.Kr() = 0.94;
  form.show();
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton, {}, QPoint(8, form.CheckBox1->height() / 2));
  EXPECT_TRUE(state.exp_repair());
  EXPECT_EQ(form.text_Trep->Text(), "0");  // unchanged until the next write
  // The write looks at the flag: now that it is set, the values kept in the state all along
  // appear.
  form.UpdateData(0);
  EXPECT_EQ(form.text_Trep->Text(), "900.125");
  EXPECT_EQ(form.text_Kr->Text(), "0.94");
  form.CheckBox1->setFocus();
  QTest::keyClick(form.CheckBox1, Qt::Key_Space);
  EXPECT_FALSE(state.exp_repair());
}

}  // namespace
