// The "Таблицы" tab: shows the network tables and stores the edited texts back.
#include "app/mfUnit.h"
#include "platform/error_focus.h"
#include "platform/hint.h"
#include "ui/network_store.h"
#include "ui/tables_view.h"

void TForm1::TabSheet2Show(TObject*) {
  tables_view->ShowAll();
}

// Column by column, each value stored as soon as it converts: a text that does not
// convert leaves it and everything after it as it was, and gets the focus after the
// error box. Only the texts the user changed are read; the others keep their stored
// values exactly. A stored cell loses its mark of a typed text.
void TForm1::Button1Click(TObject*) {
  NetworkTables after = CurrentNetworkTables();
  struct Store {
    const NetworkTables& after;
    ~Store() { StoreNetworkTables(after); }
  } store{after};  // what was read before a failing text counts too
  FocusOnError focus;
  tables_view->Read(after, focus);
  ShowHint(Button1, QStringLiteral("Таблицы сохранены"));
}
