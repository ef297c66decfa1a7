// scratch_dir.h - a fresh, empty folder of a test's own.
//
// Made under GoogleTest's temporary folder with a unique name, so tests and
// test programs running at the same time never meet; removed with everything
// in it (read-only parts too) when the ScratchDir goes away. ChangeInto makes
// it the working folder until then, for code that writes where it runs.
//
//     ScratchDir dir("capture");
//     dir.ChangeInto();                 // back to the old one at destruction
//     WriteSomething(dir.File("a.png"));
#ifndef ZEK_TEST_SCRATCH_DIR_H
#define ZEK_TEST_SCRATCH_DIR_H

#include <string>

class ScratchDir {
public:
    // `name` only makes the folder easy to recognise: zek-<name>-XXXXXX.
    explicit ScratchDir(const std::string &name);
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &Path() const { return path_; }  // empty if it could not be made
    std::string File(const std::string &relative) const { return path_ + "/" + relative; }
    void ChangeInto();  // until destruction

private:
    std::string path_;
    std::string previous_;
};

#endif
