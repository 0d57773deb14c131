/*
 * Gives the cancellation error its one fixed message.
 */
#include "calc/progress.h"

ECalculationCancelled::ECalculationCancelled() : Exception(QStringLiteral("Расчёт прерван")) {}
