// Makes the painted skin elements visible to screen readers: the window's
// accessible interface has one child per element that a user can act on,
// named after its tooltip or else its role in the skin, and found under the
// pointer by the same hit test as the pointer routing.
#pragma once

class QWidget;

namespace tv {

class Form;

// Registers the accessible interface of `window`, which draws `form`. UI thread.
void makeSkinAccessible(QWidget* window, Form& form);

}  // namespace tv
