// Makes the painted skin elements visible to screen readers: the window's
// accessible interface has one child per element that a user can act on,
// named after its tooltip or else its role in the skin, and found under the
// pointer by the same hit test as the pointer routing.
#pragma once

#include <functional>

class QWidget;

namespace tv {

class Form;
struct Element;

// Whether a user can act on an element: it has a handler for some event.
using Actionable = std::function<bool(const Element&)>;

// Registers the accessible interface of `window`, which draws `form`; the
// elements that `actionable` accepts get one child each. UI thread.
void makeSkinAccessible(QWidget* window, Form& form, Actionable actionable);

}  // namespace tv
