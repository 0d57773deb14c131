// The report of the study: the network, the last run, the exact analysis and a note
// on the methods, each a section that is left out when it has nothing to show.
#pragma once

#include <functional>
#include <memory>

#include "report/report_document.h"
#include "report/report_input.h"

// Writes one part of the report, or nothing when it has nothing to show.
using ReportSection = void (*)(const ReportInput& input, ReportDocument& report);

std::unique_ptr<ReportDocument> BuildReport(const ReportInput& input);

// Runs the calculation of a part; when it refuses the network, writes the part's
// heading and the reason and gives false. A cancel goes on up.
bool Calculated(const std::function<void()>& calculate, const QString& heading,
                ReportDocument& report);

// The sections in their order.
void NetworkSection(const ReportInput& input, ReportDocument& report);
void RunSection(const ReportInput& input, ReportDocument& report);
void AnalysisSection(const ReportInput& input, ReportDocument& report);
void MethodsSection(const ReportInput& input, ReportDocument& report);
// Parts of the analysis section; `t_star` is where the tabs take their probabilities.
void PairsPart(const ReportInput& input, double t_star, ReportDocument& report);
void TerminalsPart(const ReportInput& input, double t_star, ReportDocument& report);
void AvailabilityPart(const ReportInput& input, ReportDocument& report);
void AdvisorPart(const ReportInput& input, ReportDocument& report);
