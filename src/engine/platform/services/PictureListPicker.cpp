/*
 * Offers the pictures of one folder in a panel over the running scene and hands the chosen file's
 * bytes to the requester. Request keeps the callback in waiting_, and BuildPanel fills shown_,
 * whose indices the entry buttons pass back to Choose. Choose and Cancel both end in Finish, which
 * takes the panel down and queues the callback with its result. Tick runs the queued callbacks
 * later, so a requester is not called from inside a button press.
 */
#include "platform/services/PictureListPicker.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/Engine.hpp"
#include "platform/services/PictureListPanel.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

constexpr std::uintmax_t kMaxPickedBytes = 32u << 20;
constexpr const char* kTitle = "Select Image";

// Goes by the name alone, whatever the content: "A.JPG" becomes ".jpg" and passes, while a file
// called just ".png" has no extension and does not. The unsigned char matters because tolower is
// undefined for negative values.
bool IsPicture(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

RectTransform* Place(GameObject* o, Vec2 position, Vec2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Text* Caption(Engine& e, GameObject* parent, const std::string& text, int fontSize) {
    GameObject* o = e.CreateObject("Text", parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    return t;
}

void AddButton(Engine& e, GameObject* box, GameObject* panel, const std::string& name, const std::string& caption,
               Vec2 position, Vec2 size, const char* method, Arg arg, Color32 colour) {
    GameObject* b = e.CreateObject(name, box);
    Place(b, position, size);
    b->AddComponent<Image>()->color = colour;
    UiBinding press;
    // The receiver is found by object and component name, so the target is the root that Dimmed
    // gave the PictureListPanel, not the box.
    press.target = panel;
    press.component = PictureListPanel::TypeName;
    press.method = method;
    press.arg = std::move(arg);
    b->AddComponent<Button>()->onClick.push_back(std::move(press));
    Caption(e, b, caption, 22);
}

// A whole-screen panel over the game, dimming it, whose buttons call the picker.
GameObject* Dimmed(Engine& e, const char* name, PictureListPicker* picker) {
    GameObject* root = e.CreateObject(name);
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    auto* full = root->AddComponent<RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    root->AddComponent<Image>()->color = {0, 0, 0, 170};
    root->AddComponent<Button>();  // presses on the dimmed screen do not reach the menu below
    root->AddComponent<PictureListPanel>()->picker = picker;
    return root;
}

}  // namespace

PickedImage ReadPickedFile(const std::filesystem::path& file) {
    PickedImage r;
    std::error_code ec;
    // Turned away before opening, since opening a pipe for reading can block until something
    // writes to it. A missing file gets past this test and fails at file_size.
    if (std::filesystem::is_directory(file, ec) || (!ec && std::filesystem::exists(file, ec) &&
                                                    !std::filesystem::is_regular_file(file, ec))) {
        r.status = PickedImage::Status::Failed;
        r.error = file.string() + " is not a picture file";  // a folder, a pipe or a device
        return r;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        r.status = PickedImage::Status::Failed;
        r.error = "cannot read " + file.string();
        return r;
    }
    if (size > kMaxPickedBytes) {
        r.status = PickedImage::Status::Failed;
        r.error = file.string() + " is larger than 32 MB";
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    // An empty file comes back as Picked with no bytes. One that shrank since its size was taken
    // fails the read, and bytes is cleared so that no half-read picture leaves here.
    r.bytes.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()))) {
        r.status = PickedImage::Status::Failed;
        r.error = "cannot read " + file.string();
        r.bytes.clear();
        return r;
    }
    r.status = PickedImage::Status::Picked;
    return r;
}

PictureListPicker::PictureListPicker(Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {}

std::filesystem::path PictureListPicker::DefaultFolder() {
    namespace fs = std::filesystem;
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    const fs::path homeDir = home && *home ? home : ".";
    // user-dirs.dirs holds lines such as XDG_PICTURES_DIR="$HOME/Bilder".
    std::ifstream dirs(homeDir / ".config" / "user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The prefix test comes first, so back() never sees an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With HOME=/home/player, "$HOME/Bilder" loses its five leading characters and becomes
        // /home/player/Bilder. A value that is still relative is passed over and the search goes
        // on.
        if (value.rfind("$HOME", 0) == 0) value = homeDir.string() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return homeDir / "Pictures";
}

std::vector<std::filesystem::path> PictureListPicker::Pictures() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // A folder that is missing or cannot be read gives an empty list, not an error; subfolders are
    // not entered.
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && IsPicture(it->path())) out.push_back(it->path());
    // Directory order is unspecified, so without the sort the cut in BuildPanel could show
    // different files each time. Capitals sort before small letters.
    std::sort(out.begin(), out.end());
    return out;
}

void PictureListPicker::Request(Callback done) {
    // A second press while the list is open answers the first request with a cancel.
    if (waiting_) Finish({});
    // Has to follow Finish, which moves waiting_ out: the other way round the new request would be
    // the one cancelled.
    waiting_ = std::move(done);
    BuildPanel();
}

void PictureListPicker::BuildPanel() {
    Engine& e = engine_;
    shown_ = Pictures();
    const bool more = shown_.size() > kMaxShown;
    if (more) shown_.resize(kMaxShown);

    GameObject* root = Dimmed(e, "PictureList", this);

    // At least one row, to leave room for the line that says there are no pictures.
    const float rows = static_cast<float>(std::max<std::size_t>(shown_.size(), 1));
    GameObject* box = e.CreateObject("Box", root);
    Place(box, {0, 0}, {620, 150 + 56 * rows});
    box->AddComponent<Image>()->color = {24, 34, 54, 245};
    GameObject* title = e.CreateObject("Title", box);
    Place(title, {0, 40 + 28 * rows}, {580, 50});
    Caption(e, title, kTitle, 32);

    const Color32 entry{30, 60, 110, 230};
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // Rows go down in steps of 56: three entries sit at 64, 8 and -48, with the title at 124
        // and Cancel at -120 in a box 318 high.
        const float y = 28 * rows - 20 - 56 * static_cast<float>(i);
        AddButton(e, box, root, "Entry" + std::to_string(i), shown_[i].filename().string(), {0, y}, {560, 48},
                  "Choose", static_cast<int>(i), entry);
    }
    if (shown_.empty()) {
        GameObject* none = e.CreateObject("Empty", box);
        Place(none, {0, 8}, {580, 48});
        Caption(e, none, "No PNG or JPEG pictures in " + folder_.string(), 20);
    } else if (more) {
        GameObject* note = e.CreateObject("More", box);
        Place(note, {0, -28 * rows + 8}, {580, 30});
        Caption(e, note, "Showing the first " + std::to_string(kMaxShown) + " pictures of " + folder_.string(), 16);
    }
    AddButton(e, box, root, "Cancel", "Cancel", {0, -28 * rows - 36}, {200, 48}, "Cancel", {}, {70, 70, 80, 235});
    panel_ = root;
}

void PictureListPicker::Choose(int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= shown_.size()) return;
    PickedImage r = ReadPickedFile(shown_[static_cast<std::size_t>(entry)]);
    r.path = shown_[static_cast<std::size_t>(entry)].string();
    const bool failed = r.status == PickedImage::Status::Failed;
    // Copied because r is moved away next. Finish has to come before Refused: it destroys whatever
    // panel_ holds, which would otherwise be the note just put up.
    const std::string why = r.error;
    Finish(std::move(r));
    if (failed) Refused(why);
}

void PictureListPicker::Cancel() { Finish({}); }

// Needs no open request, so SystemImagePicker can call it too. OK is bound to Cancel, which with
// no callback waiting just removes the note.
void PictureListPicker::Refused(const std::string& why) {
    engine_.log().Warn("image picker: " + why + "; the picture was not used");
    Engine& e = engine_;
    if (panel_) e.Destroy(panel_.get());
    GameObject* root = Dimmed(e, "PictureNote", this);
    GameObject* box = e.CreateObject("Box", root);
    Place(box, {0, 0}, {620, 230});
    box->AddComponent<Image>()->color = {24, 34, 54, 245};
    GameObject* text = e.CreateObject("Why", box);
    Place(text, {0, 40}, {580, 110});
    Caption(e, text, "That picture cannot be used: " + why, 22);
    AddButton(e, box, root, "OK", "OK", {0, -70}, {200, 48}, "Cancel", {}, {70, 70, 80, 235});
    panel_ = root;
}

// Queues the answer instead of calling back; with no request waiting, the result is dropped.
void PictureListPicker::Finish(PickedImage result) {
    if (panel_) engine_.Destroy(panel_.get());
    panel_ = nullptr;
    if (waiting_) answers_.emplace_back(std::move(waiting_), std::move(result));
    waiting_ = nullptr;
}

void PictureListPicker::Tick() {
    // A scene load took the panel away: the request ends as a cancel.
    if (waiting_ && !panel_) Finish({});
    // Taken out before the loop, because a callback may make a new request and so change answers_;
    // whatever is queued meanwhile waits for the next Tick.
    auto answers = std::move(answers_);
    answers_.clear();
    for (auto& [done, result] : answers) done(result);
}

}  // namespace cl
