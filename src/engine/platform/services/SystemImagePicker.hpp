#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ImagePicker.hpp"

namespace cl {

class Engine;
class Log;
class PictureListPicker;

// The desktop's picture chooser: the system's own (zenity or kdialog) when one is installed,
// started without a shell and watched without blocking a frame; otherwise the in-game list.
class SystemImagePicker : public ImagePicker {
public:
    SystemImagePicker(Engine& engine, Log& log);
    ~SystemImagePicker() override;
    void Request(Callback done) override;
    // Collects the chooser's answer once it has exited; runs every frame.
    void Tick();

    // The argument vector that starts `program` (zenity or kdialog) on `folder`; none for
    // any other program.
    static std::optional<std::vector<std::string>> ChooserCommand(const std::filesystem::path& program,
                                                                  const std::filesystem::path& folder);
    // The first of zenity and kdialog found on $PATH.
    static std::optional<std::filesystem::path> FindChooser();

private:
    void Collect(int status);

    Log& log_;
    std::unique_ptr<PictureListPicker> list_;
    std::optional<std::filesystem::path> chooser_;
    Callback waiting_;
    pid_t child_ = -1;
    int output_ = -1;
    std::string answer_;
};

}  // namespace cl
