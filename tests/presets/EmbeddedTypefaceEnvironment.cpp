// The panels are tested without the editor that puts the compiled-in typeface in place for them:
// this program does it first, so that every text is measured and wrapped as the editor draws it.
#include "gui/EmbeddedTypeface.h"

#include <gtest/gtest.h>

namespace
{
struct EmbeddedTypeface final : testing::Environment
{
    void SetUp() override { vantiro::gui::useEmbeddedSansSerif(); }
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new EmbeddedTypeface);
} // namespace
