// The image-set frame's command table against the program's own module
// registration: every row the frame answers (every row but separators,
// submenus and the shell's) has an action once the modules are registered,
// its own in the table or one its module attached. A row left without one
// would be greyed in every frame; the failure names the row.
#include "app/module_registry.h"
#include "browser/image_set_commands.h"
#include "program/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace journeys {
namespace {

TEST(Modules, RegisterModulesGivesEveryFrameCommandItsAction) {
    ModuleRegistry registry;
    RegisterModules(registry);
    size_t count = 0;
    const FrameCommand* rows = FrameCommands(count);
    ASSERT_GT(count, 0u);
    size_t answered = 0;
    for (size_t i = 0; i < count; ++i) {
        const FrameCommand& row = rows[i];
        if (row.kind == CommandKind::Separator || row.kind == CommandKind::Submenu ||
            row.rule == EnableRule::Shell)
            continue;
        ++answered;
        EXPECT_NE(FindFrameAction(row.id), nullptr)
            << "row " << i << ", id " << row.id << " \""
            << (row.label != nullptr ? std::string(row.label) : std::string("(no label)"))
            << "\" has no action after RegisterModules";
    }
    EXPECT_GT(answered, 0u);
    EXPECT_NE(ImageSetFrameActions().InsertFiles(), nullptr) << "no road for dropped files";
}

}  // namespace
}  // namespace journeys
