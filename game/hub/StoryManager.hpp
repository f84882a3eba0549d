#pragma once
// The story feed (scene "Story"): a mock social timeline whose followers post one stage of the
// spot-the-difference game each. A post shows its follower, a picture of the stage's setting,
// a short text, the stage's reward items with their lock marks, a like button and a game button
// that starts the stage. Posts appear one by one as stages are cleared in order (NextMiniGame).
// Four tabs: all posts, the followers, the sibling apps, one follower's posts.
//
// The posts are built once per visit from content/story/feed.json (texts, likes) and the
// stage content (pictures, rewards) as templates; the pages show copies of them, rebuilt from
// the store every time a page opens.
//
// Index: fields; lifecycle; the post templates; tabs; pages and post copies; likes; the game
// button; sibling apps; leaving; language.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenController.hpp"
#include "game/minigames/StageContent.hpp"

namespace eng {
class RenderTexture;
}

namespace game {

class StagePicture;

class StoryManager : public ScreenController<StoryManager> {
 public:
  StoryManager() : ScreenController(ScreenKind::Story) {}

  // --- settings
  std::string feedFile = "story/feed.json";
  std::string stageFile = "stages/stages.json";
  float postSpacing = 36;  // between the posts of a page

  // --- fields
  int currentMenu = 0;
  int currentFollower = 0;
  eng::Ref<eng::GameObject> AllFeedsView, FollowsView, MoreAppsView, individualFeed;
  eng::Ref<eng::GameObject> BottomMenu;
  eng::Ref<eng::ui::Image> menu1, menu2, menu3;
  eng::Ref<eng::GameObject> menu1newIcon, menu2newIcon, menu3newIcon;
  std::vector<eng::Sprite> memu1Imgs, memu2Imgs, memu3Imgs;  // 0 off, 1 on
  eng::Ref<eng::ui::Text> txtTotalCount, txtTotalCount2;
  int totalFeedCount = 0, totalFeedCount2 = 0;
  eng::Ref<eng::GameObject> parentObject, parentObject2;
  std::vector<eng::Ref<eng::GameObject>> allfeedObjects;
  std::vector<eng::Ref<eng::GameObject>> feedObjects;
  int itemIndex = 0, itemIndex2 = 0;
  std::vector<eng::Sprite> LikeImages;  // 0 not liked, 1 liked
  std::vector<eng::Ref<eng::ui::Image>> imgLike, imgLike2;
  std::vector<eng::Ref<eng::ui::Text>> txtLikeCount, txtLikeCount2;
  eng::Ref<eng::GameObject> follower1newIcon, follower2newIcon, follower3newIcon, follower4newIcon, follower5newIcon;
  eng::Ref<eng::ui::Text> txtBackContent, txtBackOK, txtBackCancel;
  std::vector<eng::Ref<eng::GameObject>> FollowerList;
  std::vector<eng::Ref<eng::GameObject>> Follower1, Follower2, Follower3, Follower4, Follower5;
  std::string playLang;
  // The layout the post templates are made from, and where they are kept.
  eng::Ref<eng::GameObject> postLayout, templates;
  // The follower page's header.
  eng::Ref<eng::ui::Image> followerAvatar;
  eng::Ref<eng::ui::Text> followerName, followerHandle;
  eng::Ref<eng::ui::Text> txtTitle, txtMenu1, txtMenu2, txtMenu3, txtAppsHeading;

  static void Describe(eng::TypeBuilder<StoryManager>& t);

  // --- tabs
  void SetMenu(int num);
  void ShowIndividualFeed(int num);
  // --- posts
  void LikeButtonClick(int feedIndex, int num);
  void goMiniGame(int idx, int category, int num);
  // --- sibling apps
  void OpenLink1();
  void OpenLink2();
  void OpenLink3();
  void OpenLink4();
  // --- leaving
  void goBack();
  void setLanguage();

  // The templates of follower k (1-5).
  std::vector<eng::Ref<eng::GameObject>>& FollowerPosts(int k);
  eng::GameObject* FollowerNewIcon(int k) const;
  bool isBuilt() const { return built_; }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct PostText {
    int index = 0, category = 0, num = 0, likes = 0;
    std::vector<std::pair<std::string, std::string>> text;  // language code, text
  };
  struct FollowerInfo {
    std::string name, handle, avatar;
  };

  void readContent();
  void buildTemplates();
  void fillTemplate(eng::GameObject* post, const PostText& text);
  void buildAllFeeds();
  void buildFollowerFeed();
  eng::GameObject* copyPost(eng::GameObject* templ, eng::GameObject* parent, int position, int P, bool followerPage);
  void sizeContent(eng::GameObject* content, int shown, float scale);
  float postScale(eng::GameObject* content);
  void placePost(eng::GameObject* copy, int slot, float scale);
  void openLink(int which);
  // The post pictures: each post's stage drawn once, off screen: the posts a page opens with
  // at once, the others one a frame.
  void makePictureStage();
  void drawNextPicture();
  int nextPictureToDraw() const;
  bool pictureDone(int post) const;
  void drawPicturesInView(eng::GameObject* content, float scale);
  // Post p's picture drawn (now: waiting for its pictures to decode); false when not (yet).
  bool drawPicture(int p, bool now);
  void showPicture(int post, const eng::Sprite& sprite);
  std::string postText(const PostText& p) const;
  // A follower's avatar: the head of the character of her first post, cut from the picture stage
  // while it holds that post, on her own colour, as a round picture laid inside her avatar frame.
  void drawAvatar(int follower);
  void showAvatar(int follower);
  void setFace(eng::GameObject* avatar, int follower);

  std::vector<PostText> posts_;
  std::vector<FollowerInfo> followers_;
  StageBook stages_;
  bool built_ = false;
  eng::Ref<StagePicture> pictureStage_;
  eng::Ref<eng::Camera> pictureCamera_;
  std::vector<std::shared_ptr<eng::RenderTexture>> pictures_;
  std::vector<eng::Sprite> pictureSprites_;
  std::vector<bool> pictureDone_;  // by post: drawn, or left its bare setting
  float pictureWidth() const;
  int composed_ = -1;  // the post whose picture the stage holds, waiting for its pictures to decode
  std::shared_ptr<eng::RenderTexture> drawing_;
  eng::Ref<eng::Camera> avatarCamera_;
  std::vector<eng::Sprite> avatarSprites_ = std::vector<eng::Sprite>(5);  // by follower - 1; empty until drawn
};

}  // namespace game
