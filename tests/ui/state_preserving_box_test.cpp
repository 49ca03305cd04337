/*
 * Checks that StatePreservingBox can shut the controls inside a widget and later give back the
 * enabled flag each one had, including nested controls and controls deleted in between.
 */
#include "ui/StatePreservingBox.h"

#include "TestApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The box comes first because the other members name it as their parent. It owns them, so a test
// may delete a child early but must not delete one twice.
struct Group {
    QWidget box;
    QLineEdit* field = new QLineEdit(&box);
    QPushButton* button = new QPushButton(&box);
    QWidget* inner = new QWidget(&box);
    QCheckBox* innerCheck = new QCheckBox(inner);
};

TEST(StatePreservingBoxTest, GivesBackEachControlsOwnFlag) {
    lumora_test::App();
    Group group;
    group.field->setEnabled(false);
    // Shut only because its group is: its own flag is on.
    group.inner->setEnabled(false);
    ASSERT_FALSE(group.innerCheck->isEnabled());

    StatePreservingBox box(&group.box);
    box.setControlsEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(group.field), static_cast<QWidget*>(group.button),
                             static_cast<QWidget*>(group.innerCheck)})
        EXPECT_FALSE(control->isEnabled());
    // The box itself stays open: its owner may open one control of it meanwhile.
    EXPECT_TRUE(group.box.isEnabled());
    box.setControlsEnabled(true);

    EXPECT_FALSE(group.field->isEnabled()) << "disabled before, disabled after";
    EXPECT_TRUE(group.button->isEnabled());
    EXPECT_FALSE(group.inner->isEnabled());
    // Had the check box's effective state (off) been recorded instead of its own flag (on), it
    // would have been disabled explicitly and would stay shut here.
    group.inner->setEnabled(true);
    EXPECT_TRUE(group.innerCheck->isEnabled()) << "the group's own enable brings its control back";
}

TEST(StatePreservingBoxTest, AControlGoneMeanwhileIsSkipped) {
    lumora_test::App();
    Group group;
    StatePreservingBox box(&group.box);
    box.setControlsEnabled(false);
    delete group.button;
    box.setControlsEnabled(true);
    EXPECT_TRUE(group.field->isEnabled());
}

}  // namespace
