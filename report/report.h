// The report of the study: the network, the last run, the exact analysis and a note
// on the methods, each a section that is left out when it has nothing to show.
#pragma once

#include <memory>

#include "report/report_document.h"
#include "report/report_input.h"

// Writes one part of the report, or nothing when it has nothing to show.
using ReportSection = void (*)(const ReportInput& input, ReportDocument& report);

std::unique_ptr<ReportDocument> BuildReport(const ReportInput& input);

// The sections in their order.
void NetworkSection(const ReportInput& input, ReportDocument& report);
void RunSection(const ReportInput& input, ReportDocument& report);
void AnalysisSection(const ReportInput& input, ReportDocument& report);
void MethodsSection(const ReportInput& input, ReportDocument& report);
// Parts of the analysis section.
void AvailabilityPart(const ReportInput& input, ReportDocument& report);
void AdvisorPart(const ReportInput& input, ReportDocument& report);
