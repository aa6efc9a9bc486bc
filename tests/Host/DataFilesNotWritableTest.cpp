// The real program with every plug-in, with data files this user may not write, and with things that
// are not files (a pipe that has a reader, a link to /dev/null) under the names of the files it saves:
// every save point leaves each of them as it was, nothing is written into them, and each save shows its
// own box for a file it cannot write. A data file that is a link to a regular file is saved through it.

#include "Host/TfrHome.h"
#include "Platform/MessageBox.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/UnwritableFiles.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const Plugins[] = {"Stepplan",  "Procplan",     "Guardplan",   "Limitplan",   "Reportloom", "Assetbook",
                               "Importbridge", "Perfuvaplan", "Defiraplan", "Saturixplan", "Cardioplan"};

// The files that the save points of "Return To Main Window" write whether or not anything changed.
const char *const SavedAtReturn[] = {"mit.dat",         "testProc.asq",    "inspection.asq",  "usertester1.asq",
                                     "usertester2.asq", "usertester3.asq", "usertester4.asq", "usertester5.asq",
                                     "safetyas.dat",    "limits.dat",      "ecgas.dat",       "perfuva.asq",
                                     "defira.asq",      "saturix.asq",     "senConvert.dat"};

struct Box {
    const char *text;
    const char *caption;
    unsigned icon;
    int answer = kv::IDOK;
};

const Box ConvertTableNotWritten {"The conversion table file could not be written.", "File Error",
                                  kv::MB_ICONSTOP};
const Box EquipmentNotWritten {"The equipment record data file could not be written.\nEquipment records were not "
                               "saved",
                               "ER1STFILENOTFOUND", kv::MB_ICONSTOP};
// Shown by the data import's frame whatever the data files hold: no export folder was chosen.
const Box NoExportFolder {"Could not find medTester 5000 export files.\nPlease use the Browse button to select the "
                          "Reroduvi32 directory.",
                          "Reroduvi32 directory not found", kv::MB_ICONEXCLAMATION};

// What tells a file that was replaced or written from the one that was there.
struct FileState {
    ino_t inode = 0;
    std::int64_t modified = 0; // nanoseconds
    std::string bytes;

    bool operator==(const FileState &other) const
    {
        return inode == other.inode && modified == other.modified && bytes == other.bytes;
    }
};

FileState stateOf(const std::string &file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return {};
    return {st.st_ino, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, kvtest::fileBytes(file)};
}

// A pipe under a data file's name with a reader on it, kept open by the test: a writer that opened it
// would not fail, and what it wrote would wait in the pipe.
class PipeWithAReader {
public:
    explicit PipeWithAReader(const std::string &path) : path_(path)
    {
        ::unlink(path.c_str());
        EXPECT_EQ(0, ::mkfifo(path.c_str(), 0644));
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(reader_, 0);
    }
    ~PipeWithAReader() { ::close(reader_); }
    PipeWithAReader(const PipeWithAReader &) = delete;
    PipeWithAReader &operator=(const PipeWithAReader &) = delete;

    // The bytes that reached the reader so far.
    std::string received() const
    {
        std::string bytes;
        char block[4096];
        ssize_t n;
        while ((n = ::read(reader_, block, sizeof block)) > 0)
            bytes.append(block, std::size_t(n));
        return bytes;
    }
    bool stillAPipe() const
    {
        struct stat st {};
        return ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    std::string path_;
    int reader_ = -1;
};

class DataFilesNotWritableTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        installShippedData({"*"});
        writeFile("Data/eq.dat", "\"A-100\",12\r\n");
        writeFile("Data/eqinfo.dat", "\"A-100\",\"Pump\",\"Maker\",\"Model\",\"\",\"\",\"\"\r\n");
        writeFile("Data/catdes.dat", "A, Safety\r\nB, Meter\r\n");
    }

    // Runs the action with every box taken down by OK, unchecked: the boxes of files that are not
    // there yet, which are not what a test looks at.
    static void quietly(const std::function<void()> &action)
    {
        const kv::MessageBoxHandler previous =
            kv::setMessageBoxHandler([](const kv::MessageBoxCall &) { return int(kv::IDOK); });
        action();
        kv::setMessageBoxHandler(previous);
    }

    // A round of Return in every frame writes what each plug-in keeps; afterwards every frame comes
    // up without a box.
    void writeEveryFile()
    {
        quietly([this] {
            startHost();
            for (QPushButton *button : window->frmHome->findChildren<QPushButton *>())
                if (Tkv480Frame *frame = TfrHome::frameOf(button)) {
                    button->click();
                    pressReturn(*frame);
                }
            window.reset();
        });
        for (const char *file : SavedAtReturn)
            ASSERT_TRUE(exists(std::string("Data/") + file)) << file;
    }

    static void expect(kvtest::MessageBoxScript &script, const std::vector<Box> &boxes)
    {
        for (const Box &box : boxes)
            script.expect(box.text, box.caption, box.icon, box.answer);
    }

    // Presses the home-screen button whose caption reads so (its line breaks as blanks) and returns the
    // frame it showed.
    Tkv480Frame &open(const char *caption)
    {
        for (QPushButton *button : window->frmHome->findChildren<QPushButton *>())
            if (TfrHome::frameOf(button) && button->text().replace('\n', ' ') == QLatin1String(caption)) {
                button->click();
                Tkv480Frame *frame = TfrHome::frameOf(button);
                EXPECT_TRUE(frame->isVisible()) << caption;
                return *frame;
            }
        throw std::runtime_error(std::string("no home-screen button ") + caption);
    }

    // Leaves the frame by its own button: "Return To Main Window", or the data import window's Close,
    // which returns too.
    static void pressReturn(Tkv480Frame &frame)
    {
        QPushButton *exit = nullptr;
        for (QPushButton *button : frame.findChildren<QPushButton *>())
            if (button->objectName().compare("btnExit", Qt::CaseInsensitive) == 0)
                exit = button;
        ASSERT_NE(nullptr, exit) << frame.metaObject()->className();
        exit->click();
    }

    // In the equipment list, a new device by New and the record editor's OK.
    static void addDevice(Tkv480Frame &frame)
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
            kvtest::child<QLineEdit>(d, "txtControlNum")->setText("D-400");
            kvtest::child<QPushButton>(d, "btnOk")->click();
        });
        kvtest::child<QPushButton>(frame, "btnAdd")->click();
    }
};

// Every data file at mode 444 and the permission override given up: each frame shows its own box for
// each file its Return would have rewritten, and every file keeps its bytes, its inode and its time.
TEST_F(DataFilesNotWritableTest, EveryReturnLeavesTheFilesItMayNotWrite)
{
    const auto backingUp = [](const char *what) {
        static std::vector<std::string> texts;
        texts.push_back(std::string("An error occured while backing up ") + what);
        return Box {texts.back().c_str(), "File Error", kv::MB_ICONSTOP};
    };
    const Box testerFile {"Could not open autosequence data file for writing.", "Error Opening File",
                          kv::MB_ICONSTOP};
    struct Row {
        const char *caption;
        std::vector<Box> boxes; // at Return
    };
    const std::vector<Row> rows {
        {"Autosequence Editor",
         {backingUp("the master instruction table"), backingUp("the data for Inspection Procedures"),
          backingUp("the data for User Tester Sequence 1"), backingUp("the data for User Tester Sequence 2"),
          backingUp("the data for User Tester Sequence 3"), backingUp("the data for User Tester Sequence 4"),
          backingUp("the data for User Tester Sequence 5")}},
        {"Test Procedure Editor",
         {backingUp("the master instruction table"), backingUp("the data for Test Procedures")}},
        {"Safety AutoSeq. Editor",
         {{"An error occurred while saving the data.\nThe file could not be written.", "Error", kv::MB_ICONSTOP},
          {"Modifications have been made to the data that have not\nbeen saved.  Are you sure you want to close the "
           "editor?",
           "Confirm", kv::MB_ICONQUESTION, kv::IDYES}}},
        {"Safety Limits Editor", {{"The safety limits file could not be written.", "File Error", kv::MB_ICONSTOP}}},
        {"ECG AutoSeq. Editor",
         {{"An error occurred while saving the data.\nThe changes have not been saved.", "ECG Autosequence File Error",
           kv::MB_ICONSTOP}}},
        {"Perfuva Autosequence Editor", {testerFile}},
        {"Defira Autosequence Editor", {testerFile}},
        {"Saturix Autosequence Editor", {testerFile}},
        {"Importbridge", {ConvertTableNotWritten}},
        // Written only when the list changed.
        {"Equipment Record Editor", {}},
        {"Test Report Generator", {}},
    };
    for (const char *name : Plugins)
        installPlugin(name);
    writeEveryFile();
    std::vector<std::string> files;
    std::vector<FileState> before;
    for (const char *file : SavedAtReturn) {
        files.push_back(path(std::string("Data/") + file));
        before.push_back(stateOf(files.back()));
    }
    {
        kvtest::UnwritableFiles unwritable(files);
        ASSERT_TRUE(unwritable.hold());
        startHost();
        for (const Row &row : rows) {
            SCOPED_TRACE(row.caption);
            kvtest::MessageBoxScript script;
            if (std::string(row.caption) == "Importbridge")
                expect(script, {NoExportFolder});
            Tkv480Frame &frame = open(row.caption);
            expect(script, row.boxes);
            pressReturn(frame);
            script.verify();
            EXPECT_TRUE(window->frmHome->isVisible());
        }
        // Closing the program saves the conversion table again, the window having been opened.
        kvtest::MessageBoxScript script;
        expect(script, {ConvertTableNotWritten});
        window.reset();
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(before[i] == stateOf(files[i])) << files[i] << " was replaced";
}

// The category descriptions that this user may not write, at OK in the instruction table: its box,
// and the file stays.
TEST_F(DataFilesNotWritableTest, TheCategoryDescriptionsStayWhenTheyMayNotBeWritten)
{
    installPlugin("Stepplan");
    const std::string catdes = path("Data/catdes.dat");
    const FileState before = stateOf(catdes);
    {
        kvtest::UnwritableFiles unwritable({catdes});
        ASSERT_TRUE(unwritable.hold());
        Tkv480Frame *frame = nullptr;
        quietly([&] {
            startHost();
            frame = &open("Autosequence Editor");
        });
        kvtest::MessageBoxScript script;
        expect(script, {{"The category descriptions could not be saved.\nThe category description file was left as it "
                         "was.",
                         "File Error", kv::MB_ICONSTOP}});
        kvtest::ModalScript dialogs;
        dialogs.expect("TinstructionEditorForm",
                       [](QDialog &d) { kvtest::child<QPushButton>(d, "btnOk")->click(); });
        kvtest::child<QPushButton>(*frame, "BtnInstEd")->click();
        dialogs.verify();
        script.verify();
        window.reset();
    }
    EXPECT_TRUE(before == stateOf(catdes));
}

// A pipe with a reader under the conversion table's name: neither Close nor closing the program
// writes into it, and each says that the table could not be written.
TEST_F(DataFilesNotWritableTest, APipeUnderTheConversionTableReceivesNothing)
{
    installPlugin("Importbridge");
    PipeWithAReader pipe(path("Data/senConvert.dat"));
    Tkv480Frame *frame = nullptr;
    quietly([&] {
        startHost();
        frame = &open("Importbridge");
    });
    {
        kvtest::MessageBoxScript script;
        expect(script, {ConvertTableNotWritten});
        pressReturn(*frame);
    }
    {
        kvtest::MessageBoxScript script;
        expect(script, {ConvertTableNotWritten});
        window.reset();
    }
    EXPECT_EQ("", pipe.received());
    EXPECT_TRUE(pipe.stillAPipe());
}

// The equipment list changed, and under eq.dat a pipe with a reader or a link to /dev/null: Return,
// and closing the program, show the box of a list file that cannot be written, and nothing goes into
// either; the list stays unsaved. A link to a regular file elsewhere is saved through.
TEST_F(DataFilesNotWritableTest, TheEquipmentListIsSavedOnlyIntoARegularFile)
{
    installPlugin("Assetbook");
    const std::string eq = path("Data/eq.dat");
    // Changes the list and returns, then closes the program.
    const auto changeAndClose = [this](const std::vector<Box> &boxes) {
        Tkv480Frame *frame = nullptr;
        quietly([&] {
            startHost();
            frame = &open("Equipment Record Editor");
        });
        addDevice(*frame);
        kvtest::MessageBoxScript script;
        expect(script, boxes);
        pressReturn(*frame);
        expect(script, boxes); // the list is still to be saved
        window.reset();
    };
    {
        SCOPED_TRACE("a pipe with a reader");
        PipeWithAReader pipe(eq);
        changeAndClose({EquipmentNotWritten});
        EXPECT_EQ("", pipe.received());
        EXPECT_TRUE(pipe.stillAPipe());
    }
    {
        SCOPED_TRACE("a link to /dev/null");
        ::unlink(eq.c_str());
        ASSERT_EQ(0, ::symlink("/dev/null", eq.c_str()));
        changeAndClose({EquipmentNotWritten});
        char target[64] = {};
        ASSERT_GT(::readlink(eq.c_str(), target, sizeof target - 1), 0);
        EXPECT_STREQ("/dev/null", target);
    }
    {
        SCOPED_TRACE("a link to a regular file elsewhere");
        ::unlink(eq.c_str());
        writeFile("elsewhere/eq.dat", "\"A-100\",12\r\n");
        ASSERT_EQ(0, ::symlink(path("elsewhere/eq.dat").c_str(), eq.c_str()));
        changeAndClose({});
        struct stat st {};
        ASSERT_EQ(0, ::lstat(eq.c_str(), &st));
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ("\"A-100\",12\r\n\"D-400\",1\r\n", readFile("elsewhere/eq.dat"));
    }
}

} // namespace
