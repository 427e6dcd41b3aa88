#pragma once
// SDL_ttf for the media layer: initialised by the first user alive, shut down after the last one
// goes, so fonts are always closed before the library is.
namespace eng {

class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    // False when SDL_ttf could not start (reported on the console).
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace eng
