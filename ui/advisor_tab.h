// The tab "Улучшение сети" of the analysis window: the links to add, the pairs of links
// and the elements to improve, ranked exactly by a chosen measure; "Применить" adds the
// chosen link (or pair) to the stored tables as one undoable step.
#pragma once

#include <QComboBox>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "calc/advisor.h"
#include "platform/forms.h"

class Tform_analysis;

class TAdvisorTab : public QWidget {
  Q_OBJECT
 public:
  // The pair start -> end of the main window's fields.
  TAdvisorTab(QWidget* parent, int start, int end, double t_star);
  // Offers a second target: these terminals reached from the start.
  void OfferTerminals(const QString& name, std::function<NodeSet()> terminals);

  // Measures the network as the tables stand now and fills the three tables.
  void btnAdviseClick(TObject* Sender);
  void btnApplyAdviceClick(TObject* Sender);
  void btnAdviceCopyClick(TObject* Sender);
  void btnAdviceSaveClick(TObject* Sender);

  QComboBox* combo_advisor_target;
  QComboBox* combo_advisor_measure;
  TEdit* edit_advisor_time;
  TButton* btnAdvise;
  TStaticText* text_advisor_note;
  QTableWidget* advisor_links;
  QTableWidget* advisor_link_pairs;
  QTableWidget* advisor_elements;
  TButton* btnApplyAdvice;
  TButton* btnAdviceCopy;
  TButton* btnAdviceSave;

 signals:
  // "Применить" has stored the tables.
  void applied();

 private:
  AdvisorMeasure Measure() const;
  void Fill();
  void UpdateApply();
  QString Report(QChar separator) const;

  std::function<NodeSet()> terminals_;
  int start_ = 0;
  int end_ = 0;
  bool measured_ = false;
  AdvisorInput input_;
  AdvisorLinks links_;
  std::vector<CandidatePair> pairs_;
  AdvisorElements elements_;
  Ranking link_ranking_;
  Ranking pair_ranking_;
  Ranking element_ranking_;
};

// Puts the tab into the analysis window's tabs.
TAdvisorTab* AddAdvisorTab(Tform_analysis* window, int start, int end, double t_star);
