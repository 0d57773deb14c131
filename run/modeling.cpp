#include "app/mfUnit.h"

void TForm1::btnModelingClick(TObject*) {}
