// Tests of the repeated-entry editors.
#include "editors/list_editors.h"

#include <gtest/gtest.h>
