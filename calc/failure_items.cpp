#include "calc/failure_items.h"

#include "app/mfUnit.h"

int TForm1::ListFailureItems(int& link_count, FailureItem*) {
  link_count = 0;
  return 0;
}
