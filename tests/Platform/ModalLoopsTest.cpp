// The real modal loops of showModal and messageBox, nested as a worker's box nests over the
// progress dialog: a dialog knows when a loop runs above its own and learns when the last one has
// ended.

#include "Platform/Modal.h"
#include "Platform/MessageBox.h"
#include "tests/support/KeyedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using kvtest::KeyedDialogs;

TEST(ModalLoopsTest, ADialogEndsAfterTheBoxOpenedAboveItNotBeneathIt)
{
    QDialog outer;
    outer.setWindowTitle("Outer");
    std::vector<std::string> order;
    KeyedDialogs dialogs;
    dialogs.expect({KeyedDialogs::leftAlone("Outer"), KeyedDialogs::leftAlone("Above")});
    QTimer::singleShot(0, &outer, [&] {
        EXPECT_FALSE(kv::hasModalAbove(outer));
        // Runs inside the box's loop: the dialog is told to end while the box is still open.
        QTimer::singleShot(0, &outer, [&] {
            EXPECT_TRUE(kv::hasModalAbove(outer));
            kv::whenNoModalAbove(outer, &outer, [&] {
                order.push_back("outer ends");
                outer.done(kv::mrOk);
            });
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, box);
            EXPECT_FALSE(kv::hasModalAbove(*box));
            order.push_back("box closes");
            box->button(QMessageBox::Ok)->click();
        });
        kv::messageBox("Above", "Above", kv::MB_OK);
        order.push_back("box closed");
    });
    QTimer::singleShot(5000, &outer, [&outer] {
        ADD_FAILURE() << "the dialog never learnt that the box had closed";
        outer.done(kv::mrCancel);
    });
    EXPECT_EQ(kv::mrOk, kv::execModal(outer));
    EXPECT_EQ((std::vector<std::string>{"box closes", "box closed", "outer ends"}), order);
    EXPECT_EQ((std::vector<std::string>{"+Outer", "+Above", "-Above", "-Outer"}), dialogs.events());
}

TEST(ModalLoopsTest, WithoutALoopAboveTheCallIsQueuedAtOnceAndDroppedWithItsContext)
{
    QDialog alone;
    EXPECT_FALSE(kv::hasModalAbove(alone)) << "no loop of its own";
    bool called = false;
    kv::whenNoModalAbove(alone, &alone, [&called] { called = true; });
    EXPECT_FALSE(called) << "queued, not run inside the caller";
    QCoreApplication::processEvents();
    EXPECT_TRUE(called);

    bool calledAfterContextGone = false;
    {
        QObject context;
        kv::whenNoModalAbove(alone, &context, [&calledAfterContextGone] { calledAfterContextGone = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(calledAfterContextGone);
}

} // namespace
