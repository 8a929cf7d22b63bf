// Start-up builds the window from the skin table; nothing else reads the table's geometry.
#pragma once

#include "platform/form/form.h"

namespace tv {

Form buildForm();

}  // namespace tv
