/*
 * Sets up the main window and moves values between its parameter fields and the state inherited
 * from Calculation. The constructor builds the controls, binds signals to handlers, sets defaults
 * and shows them through UpdateData(0). A non-zero argument goes the other way through
 * ConvertParameterFields, where a field that is refused ends the transfer with an exception. Of
 * the two check box handlers, one sets a flag and the other stores a new connectivity matrix.
 */
#include "app/mfUnit.h"

#include <limits>

#include "calc/repair_speed.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/error_focus.h"
#include "platform/events.h"
#include "ui/network_store.h"

// Null until StartUpSteps hands it to CreateForm.
TForm1* Form1 = nullptr;

namespace {

// The parameter band, the tabs and a chart that can still be read fit at this size.
constexpr int kMinimumWidth = 609;
constexpr int kMinimumHeight = 428;

}  // namespace

TForm1::TForm1(QWidget* owner) : TForm(owner) {
  setupUi(this);
  SetPosition(TPosition::poDesktopCenter);
  // The shortcuts work wherever the focus is in the window.
  addActions({action_open_network, action_save_network, action_copy_results, N3,
              action_exact_analysis, action_network_scheme, N4});
  btnModeling->setFocus();  // the first control in the tab order
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  SetUpChart();
  SetUpContextMenus();
  SetUpToolTips();
  SetUpNetworkHistory();
  BindHandlers();

  // These defaults must be in place before UpdateData(0) below copies them into the fields.
  jstart = 0;
  jend = 8;
  nbars = 20;
  ntests = 6000;
  repair_speed = 0.001;
  Tc = 0;
  Trep = 0;
  Kr = 0;
  random_source.seed(TimeSeconds());
  exp_repair = false;
  UpdateData(0);
}

void TForm1::BindHandlers() {
  // toggled also fires when code changes the box, not just on a click, so showing a state without
  // running the handler means blocking the signal.
  Bind(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  Bind(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
  Bind(TabSheet2, &TTabSheet::shown, this, &TForm1::TabSheet2Show);
  Bind(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  Bind(N3, &QAction::triggered, this, &TForm1::N3Click);
  Bind(N4, &QAction::triggered, this, &TForm1::N4Click);
  Bind(action_network_scheme, &QAction::triggered, this, &TForm1::action_network_schemeClick);
  Bind(btnModeling, &QPushButton::clicked, this, &TForm1::btnModelingClick);
  Bind(action_open_network, &QAction::triggered, this, &TForm1::action_open_networkClick);
  Bind(action_save_network, &QAction::triggered, this, &TForm1::action_save_networkClick);
  Bind(action_save_chart, &QAction::triggered, this, &TForm1::action_save_chartClick);
  Bind(action_copy_results, &QAction::triggered, this, &TForm1::action_copy_resultsClick);
  Bind(action_copy_chart_image, &QAction::triggered, this, &TForm1::action_copy_chart_imageClick);
  Bind(action_exact_analysis, &QAction::triggered, this, &TForm1::action_exact_analysisClick);
}

namespace {

// Passed as low, it makes value < low impossible and leaves the lower limit out of the message, so
// zero and negative counts pass.
constexpr int kNoLowerBound = std::numeric_limits<int>::min();

// A count the run's tables cannot hold is refused like a text that does not convert.
int CheckedCount(const QString& text, int low, int high, const char* what) {
  const int value = StrToInt(text);
  if (value < low || value > high) {
    const QString range = low == kNoLowerBound ? QStringLiteral("не более %1").arg(high)
                                               : QStringLiteral("от %1 до %2").arg(low).arg(high);
    throw EConvertError(QStringLiteral("Недопустимое %1 '%2': допустимо %3")
                            .arg(QString::fromUtf8(what), text, range));
  }
  return value;
}

}  // namespace

// A failure part-way leaves the earlier references changed: if the trials field throws, start and
// end already hold their new values. Pass locals where the state must stay intact.
void TForm1::ConvertParameterFields(int& start, int& end, int& trials, int& intervals,
                                    double& restoration_intensity) {
  FocusOnError focus;
  // Set comes before each conversion, so the field named last is the one being converted when an
  // exception leaves.
  focus.Set(edit_jstart);
  start = StrToInt(edit_jstart->Text());
  focus.Set(edit_jend);
  end = StrToInt(edit_jend->Text());
  focus.Set(edit_ntests);
  trials = CheckedCount(edit_ntests->Text(), kNoLowerBound, kMaxTrials, "количество опытов");
  focus.Set(edit_nbars);
  intervals = CheckedCount(edit_nbars->Text(), 0, kMaxBars - 1, "количество интервалов");
  focus.Set(edit_repair_speed);
  restoration_intensity = StrToFloat(edit_repair_speed->Text());
  ClampRepairSpeed(restoration_intensity);
}

void TForm1::UpdateData(int read) {
  if (read) {
    ConvertParameterFields(jstart, jend, ntests, nbars, repair_speed);
    return;
  }
  edit_jstart->setText(IntToStr(jstart));
  edit_jend->setText(IntToStr(jend));
  edit_ntests->setText(IntToStr(ntests));
  edit_nbars->setText(IntToStr(nbars));
  edit_repair_speed->setText(FloatToStr(repair_speed));
  text_Tc->setText(FloatToStr(Tc));
  // Written as a negation so that NaN, which fails the comparison, becomes 0 along with negative
  // values; Tmin itself changes, not just its text.
  if (!(Tmin >= 0)) Tmin = 0;
  text_Tmin->setText(FloatToStr(Tmin));
  text_Tmax->setText(FloatToStr(Tmax));
  // With exp_repair off the fields show 0, while Trep and Kr keep their values.
  text_Trep->setText(FloatToStr(exp_repair ? Trep : 0));
  text_Kr->setText(FloatToStr(exp_repair ? Kr : 0));
  ClampRepairSpeed(repair_speed);
}

void TForm1::CheckBox1Click(TObject*) {
  exp_repair = CheckBox1->Checked();
}

void TForm1::CheckBox2Click(TObject*) {
  const bool extended = CheckBox2->Checked();
  // Works on a copy of the current tables and replaces the whole matrix, so links edited one by
  // one are overwritten.
  NetworkTables after = CurrentNetworkTables();
  after.connectivity = extended ? topology_extended : topology_base;
  StoreNetworkTables(after, extended ? QStringLiteral("дополнительные связи")
                                     : QStringLiteral("без дополнительных связей"));
}
