#include "platform/qt/accessible_skin.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <vector>

#include "model/router.h"
#include "platform/qt/twips.h"
#include "skin/skin_table.h"

namespace tv {

namespace {

Actionable gActionable;

bool actionable(const Element& e) {
  if (e.kind == Kind::ListBox || e.kind == Kind::TextBox || e.kind == Kind::Hosted) return false;  // own interfaces
  return gActionable && gActionable(e);
}

class AccessibleElement : public QAccessibleInterface {
 public:
  AccessibleElement(QWidget* window, const Element& e, QAccessibleInterface* parent)
      : window_(window), element_(e), parent_(parent) {}

  bool isValid() const override { return window_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_->windowHandle(); }
  QAccessibleInterface* parent() const override { return parent_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text t) const override {
    const SkinRow& row = kSkin[static_cast<std::size_t>(element_.index)];
    if (t == QAccessible::Name) {
      if (element_.kind == Kind::Label) return QString::fromStdString(element_.Caption);
      const std::string_view name = row.toolTip.empty() ? row.role : row.toolTip;
      return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    if (t == QAccessible::Description)
      return QString::fromUtf8(row.role.data(), static_cast<qsizetype>(row.role.size()));
    return {};
  }
  QRect rect() const override {
    const QRect r = pixelRect(element_);
    return QRect(window_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    if (element_.kind == Kind::Label) return QAccessible::StaticText;
    if (element_.Name == "Image1" || element_.Name == "Image2") return QAccessible::TitleBar;
    return QAccessible::Button;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = !element_.Visible;
    return s;
  }

 private:
  QWidget* window_;
  const Element& element_;
  QAccessibleInterface* parent_;
};

class AccessibleSkin : public QAccessibleWidget {
 public:
  AccessibleSkin(QWidget* window, Form& form) : QAccessibleWidget(window, QAccessible::Window), form_(form) {}

  int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(elements().size()); }
  QAccessibleInterface* child(int index) const override {
    const int natives = QAccessibleWidget::childCount();
    if (index < natives) return QAccessibleWidget::child(index);
    const auto& list = elements();
    const auto i = static_cast<std::size_t>(index - natives);
    return i < list.size() ? list[i] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto& list = elements();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == child) return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const Element* e = hitTest(form_, toTwips(local.x()), toTwips(local.y()));
    const auto& list = elements();
    for (std::size_t i = 0; e && i < list.size(); ++i)
      if (shown_[i] == e) return list[i];
    return QAccessibleWidget::childAt(x, y);
  }

 private:
  // Created once and handed to Qt's cache, which owns them from then on.
  const std::vector<QAccessibleInterface*>& elements() const {
    if (elements_.empty()) {
      for (const Element& e : form_.elements()) {
        if (!actionable(e)) continue;
        auto* a = new AccessibleElement(widget(), e, const_cast<AccessibleSkin*>(this));
        QAccessible::registerAccessibleInterface(a);
        elements_.push_back(a);
        shown_.push_back(&e);
      }
    }
    return elements_;
  }

  Form& form_;
  mutable std::vector<QAccessibleInterface*> elements_;
  mutable std::vector<const Element*> shown_;  // the element of each interface
};

QWidget* gWindow = nullptr;
Form* gForm = nullptr;

QAccessibleInterface* factory(const QString&, QObject* object) {
  if (object && object == gWindow) return new AccessibleSkin(gWindow, *gForm);
  return nullptr;
}

}  // namespace

void makeSkinAccessible(QWidget* window, Form& form, Actionable actionable) {
  gWindow = window;
  gForm = &form;
  gActionable = std::move(actionable);
  static const bool installed = (QAccessible::installFactory(factory), true);
  (void)installed;
}

}  // namespace tv
