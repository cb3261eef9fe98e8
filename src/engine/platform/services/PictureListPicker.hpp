#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Object.hpp"
#include "platform/services/ImagePicker.hpp"

namespace cl {

class Engine;
class GameObject;

// The in-game picture chooser, where the system has none: a panel over the running scene
// that lists the PNG and JPEG files of the player's pictures folder. A press on one picks it;
// "Cancel" or a scene load cancels.
class PictureListPicker : public ImagePicker {
public:
    static constexpr int kMaxShown = 8;

    PictureListPicker(Engine& engine, std::filesystem::path folder);
    void Request(Callback done) override;
    // Delivers a choice made since the last call (the panel's presses land between frames).
    void Tick();

    // The panel's buttons: entry i of the list, or none.
    void Choose(int entry);
    void Cancel();

    // A picked file that cannot be used: one log line, and a short note the player dismisses.
    void Refused(const std::string& why);

    // The pictures the panel would list now, sorted by name.
    std::vector<std::filesystem::path> Pictures() const;
    // $XDG_PICTURES_DIR, else the one named in ~/.config/user-dirs.dirs, else ~/Pictures.
    static std::filesystem::path DefaultFolder();

private:
    void BuildPanel();
    void Finish(PickedImage result);

    Engine& engine_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> shown_;
    Callback waiting_;
    Ref<GameObject> panel_;
    std::vector<std::pair<Callback, PickedImage>> answers_;
};

// Reads a picked file for a picker: bounded in size, so a huge file costs nothing.
PickedImage ReadPickedFile(const std::filesystem::path& file);

}  // namespace cl
