/*
 * Tests saving pictures as JPEG files, both at a given path and into an album folder. Each test
 * starts with an empty temporary folder and a gallery whose albums live under Pictures in it. The
 * fixture's listener puts success messages in saved and errors in failed, and the tests compare
 * these lists with what is on disk.
 */
#include "engine/backends/desktop/FolderGallery.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/core/Log.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

class FolderGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::setEchoInfo(false);
    gallery = eng::createFolderGallery(*codec, dir / "Pictures");
    gallery->addListener({[this](const std::string& m) { saved.push_back(m); },
                          [this](const std::string& e) { failed.push_back(e); }});
  }
  std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
    // A directory iterator gives no fixed order, so the paths are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }

  test::TempFolder dir;
  // Declared before gallery, which is built on it, so it is destroyed after gallery.
  std::unique_ptr<eng::ImageCodec> codec = eng::createSdlImageCodec();
  std::unique_ptr<eng::Gallery> gallery;
  // Four bytes a pixel: 8 * 6 * 4 = 192 bytes.
  eng::Image picture{8, 6, std::vector<uint8_t>(8 * 6 * 4, 200)};
  std::vector<std::string> saved, failed;
};

TEST_F(FolderGalleryTest, SavesJpegsAtAPathMakingFoldersAndNeverOverwritesAPhoto) {
  fs::path thumb = dir / "data" / "Vestora" / ".Thumbnails" / "Thumbnail_Slot_Temp.jpg";
  gallery->saveJpeg(picture, thumb);
  gallery->saveJpeg(picture, thumb);  // a thumbnail is replaced
  fs::path photo = dir / "phone" / "Vestora" / "20240131_235959.jpg";
  gallery->saveJpeg(picture, photo, eng::ExistingFile::KeepBoth);
  // What a save killed half way leaves: a hidden file, never an empty or half picture under a
  // photo's name. The next save clears it away.
  std::ofstream(photo.parent_path() / ".vestora-saving-4242-20240131_235958.jpg") << "half a pict";
  gallery->saveJpeg(picture, photo, eng::ExistingFile::KeepBoth);  // same second

  EXPECT_EQ(filesIn(thumb.parent_path()), std::vector<fs::path>{thumb});
  fs::path second = photo.parent_path() / "20240131_235959_2.jpg";
  // filesIn lists hidden files too, so this equality also shows that the half-written file is
  // gone.
  EXPECT_EQ(filesIn(photo.parent_path()), (std::vector<fs::path>{photo, second}));
  EXPECT_EQ(gallery->lastSaved(), second);
  // Two thumbnail saves and two photo saves; a replaced file is reported like a new one.
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[3], "Saved " + second.string());
  EXPECT_TRUE(failed.empty());
  auto back = codec->load(second);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 8);
}

TEST_F(FolderGalleryTest, GallerySavesGoToTheAlbumFolderUnderNewNames) {
  gallery->saveToGallery(picture, "Vestora");
  gallery->saveToGallery(picture, "Vestora");
  auto files = filesIn(dir / "Pictures" / "Vestora");
  ASSERT_EQ(files.size(), 2u);
  for (auto& f : files) EXPECT_EQ(f.extension(), ".jpg");
  // The message names the album folder, not the file, so both saves give the same text.
  EXPECT_EQ(saved, (std::vector<std::string>(2, "Saved to " + (dir / "Pictures" / "Vestora").string())));
  gallery->rescan(files[0]);  // nothing to do here, and no event
  EXPECT_EQ(saved.size(), 2u);
}

TEST_F(FolderGalleryTest, FailuresFireTheFailureEventAndWriteNothing) {
  std::ofstream(dir / "plain-file") << "x";
  gallery->saveJpeg(picture, dir / "plain-file" / "Vestora" / "photo.jpg");  // the folder cannot be made
  // From Pictures this name would lead to "escape" directly under dir, which is why that path is
  // checked below.
  gallery->saveToGallery(picture, "../escape");
  gallery->saveJpeg(eng::Image{}, dir / "empty.jpg");
  EXPECT_TRUE(saved.empty());
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_EQ(failed[0].rfind("cannot make folder " + (dir / "plain-file" / "Vestora").string(), 0), 0u) << failed[0];
  EXPECT_EQ(failed[1], "bad album name '../escape'");
  EXPECT_EQ(failed[2], "no picture to save");
  EXPECT_FALSE(fs::exists(dir / "escape"));
  EXPECT_FALSE(fs::exists(dir / "empty.jpg"));
}

TEST_F(FolderGalleryTest, AListenerMayLeaveWhileBeingTold) {
  int calls = 0;
  int id = 0;
  // The listener captures id by reference because its value is known only once addListener
  // returns. The fixture's own listener must still hear both saves.
  id = gallery->addListener({[&](const std::string&) {
                               ++calls;
                               gallery->removeListener(id);
                             },
                             nullptr});
  gallery->saveJpeg(picture, dir / "a.jpg");
  gallery->saveJpeg(picture, dir / "b.jpg");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(saved.size(), 2u);
}

}  // namespace
