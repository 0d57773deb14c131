/*
 * Presents the items drawn in a TSchemeView to assistive technology as children of the view. Qt
 * asks SchemeFactory for an interface; the one for the view creates an interface per item on
 * demand, registers it with Qt and keeps its id. A child stores a slot number instead of an item
 * pointer and looks the item up on each call, so redrawing the scheme leaves no dangling pointers.
 */
#include "ui/scheme_accessible.h"

#include <QAccessibleWidget>
#include <QGraphicsItem>
#include <QPointer>
#include <vector>

#include "ui/scheme_view.h"

namespace {

// One slot of the item list; it reads the view's current item at that slot, so
// it stays valid while the picture is redrawn.
class SchemeItemAccessible : public QAccessibleInterface {
 public:
  SchemeItemAccessible(TSchemeView* view, int slot) : view_(view), slot_(slot) {}

  bool isValid() const override { return Current() != nullptr; }
  // A graphics item here has no QObject to offer, so Qt knows this interface only by its
  // registered id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const TSchemeView::Item* item = Current();
    if (!item) return {};
    if (t == QAccessible::Name) return item->name;
    if (t == QAccessible::Description) return item->item->toolTip();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TSchemeView::Item* item = Current();
    if (!item) return {};
    // Goes from scene to viewport to screen coordinates, as accessibility clients expect screen
    // positions. Scrolling and zoom are included by mapFromScene.
    const QRect local = view_->mapFromScene(item->item->sceneBoundingRect()).boundingRect();
    return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !isValid();
    return state;
  }

 private:
  // Checked on every call, since the view may be gone or its list may have become shorter. The
  // pointer is good only until the list changes, so callers don't keep it.
  const TSchemeView::Item* Current() const {
    if (!view_ || slot_ >= static_cast<int>(view_->Items().size())) return nullptr;
    return &view_->Items()[static_cast<std::size_t>(slot_)];
  }

  // Becomes null when the view is destroyed, which makes the interface invalid instead of
  // dangling.
  QPointer<TSchemeView> view_;
  int slot_;
};

class SchemeViewAccessible : public QAccessibleWidget {
 public:
  explicit SchemeViewAccessible(TSchemeView* view)
      : QAccessibleWidget(view, QAccessible::Graphic) {}
  ~SchemeViewAccessible() override {
    // Qt's registry owns the registered interfaces, so they are removed by id and not deleted
    // directly.
    for (const QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return static_cast<int>(View()->Items().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Fills the list in order so that position and slot stay equal: asking for child 4 first
    // creates slots 0 to 4. Later calls return the same interfaces, also after the item list has
    // shrunk and grown again.
    while (static_cast<int>(children_.size()) <= index) {
      auto* item = new SchemeItemAccessible(View(), static_cast<int>(children_.size()));
      children_.push_back(QAccessible::registerAccessibleInterface(item));
    }
    return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
  }
  // Finds only children that child() has already created; for others it gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (QAccessible::accessibleInterface(children_[i]) == child) return static_cast<int>(i);
    return -1;
  }
  // Takes screen coordinates, like rect(). Bounding rectangles may overlap, and then the lowest
  // slot wins.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (child(i)->rect().contains(x, y)) return child(i);
    return nullptr;
  }

 private:
  TSchemeView* View() const { return static_cast<TSchemeView*>(widget()); }

  mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* SchemeFactory(const QString& class_name, QObject* object) {
  // The class name is what justifies the cast below; null for other classes lets Qt go on to its
  // other factories.
  if (class_name == QLatin1String("TSchemeView") && object && object->isWidgetType())
    return new SchemeViewAccessible(static_cast<TSchemeView*>(object));
  return nullptr;
}

}  // namespace

void InstallSchemeAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(SchemeFactory);
    return true;
  }();
  (void)installed;
}
