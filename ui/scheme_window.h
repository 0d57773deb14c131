// The window "Схема сети": the picture of the network, the simple paths between the
// start and the end node, and the table of node pairs. It follows every change of the
// network tables and of the main window's start and end fields, and stores its own
// edits in the tables at once. It tints the nodes by the last exact analysis while
// that was computed for the network and nodes as they stand.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "calc/network_paths.h"
#include "platform/forms.h"
#include "ui/scheme_view.h"

class TForm1;
class TMaskEdit;

// The node pairs, one a row; Space toggles the pair of the current row.
class TLinksTable : public QTableWidget {
  Q_OBJECT
 public:
  explicit TLinksTable(QWidget* parent = nullptr);

 signals:
  void toggleRequested(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class Tform_scheme : public TForm {
  Q_OBJECT
 public:
  // Reads the start and end node fields of `main`; a child window of it.
  explicit Tform_scheme(TForm1* main);

  TSchemeView* scheme_view;
  QLabel* text_paths;
  QListWidget* list_paths;
  TLinksTable* links_table;
  QPushButton* btn_save_image;

  // Redraws everything from the tables and the start and end fields.
  void Refresh();
  // Writes the picture to a file, PNG or SVG by the file's suffix.
  void SaveImage(const QString& file_name);

  // Handlers.
  void LinkClick(int a, int b);
  void links_tableToggle(int row);
  void NodeMenu(int node, QPoint global_pos);
  void LinkMenu(int a, int b, QPoint global_pos);
  void NodeRateClick(int node);
  void list_pathsChange();
  void btn_save_imageClick();

 private:
  void BindHandlers();
  void FillPaths(int start, int end);
  void FillLinksTable();

  const TForm1* main_;
  TMaskEdit* edit_jstart_;
  TMaskEdit* edit_jend_;
  NetworkPaths found_;
};

// The text of a path row, "0 → 1 → 2 → 8".
QString PathText(const PathRow& row);
