// The "Таблицы" tab: shows the network tables and stores the edited texts back.
#include "app/mfUnit.h"
#include "model/network_events.h"
#include "platform/convert.h"
#include "platform/error_focus.h"
#include "platform/hint.h"

// Node intensities with 11 decimals, the link intensity with 10; the matrix grid
// holds entry [r][c] in cell (c + 1, r + 1) under the node numbers.
void TForm1::TabSheet2Show(TObject*) {
  for (int c = 0; c < kNodeCount; ++c) {
    ConnectivityTable->SetCells(c + 1, 0, IntToStr(c));
    ConnectivityTable->SetCells(0, c + 1, IntToStr(c));
    jfrTable->SetCells(c, 0, IntToStr(c));
    jfrTable->SetCells(c, 1, FloatToStrF(node_rates[c], TFloatFormat::ffFixed, 10, 11));
    for (int r = 0; r < kNodeCount; ++r)
      ConnectivityTable->SetCells(c + 1, r + 1, IntToStr(connectivity[r][c]));
  }
  edit_frtie->setText(FloatToStrF(link_rate, TFloatFormat::ffFixed, 9, 10));
}

// Column by column, each value stored as soon as it converts: a text that does not
// convert leaves it and everything after it as it was, and gets the focus after the
// error box. A stored cell loses its mark of a typed text.
void TForm1::Button1Click(TObject*) {
  struct Notify {
    ~Notify() { NotifyNetworkChanged(); }
  } notify;  // what was stored before a failing text counts too
  FocusOnError focus;
  for (int c = 0; c < kNodeCount; ++c) {
    focus.Set(jfrTable, c, 1);
    node_rates[c] = StrToFloat(jfrTable->Cells(c, 1));
    jfrTable->Unmark(c, 1);
    for (int r = 0; r < kNodeCount; ++r) {
      focus.Set(ConnectivityTable, c + 1, r + 1);
      connectivity[r][c] = StrToInt(ConnectivityTable->Cells(c + 1, r + 1));
      ConnectivityTable->Unmark(c + 1, r + 1);
    }
  }
  focus.Set(edit_frtie);
  link_rate = StrToFloat(edit_frtie->Text());
  ShowHint(Button1, QStringLiteral("Таблицы сохранены"));
}
