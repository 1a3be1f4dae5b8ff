/*
 * Answers questions about the machine and the process, partly from Linux system files and partly
 * by forwarding to the current runtime. The forwarding calls go through rt(), so a runtime has to
 * be alive for them.
 */
#include "engine/device/device.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/runtime.h"
#include "engine/render/texture.h"

namespace eng::device {

namespace {
constexpr const char* kPlatformName = "Linux";
constexpr const char* kFallbackModel = "Linux PC";
constexpr const char* kModelFile = "/sys/class/dmi/id/product_name";
constexpr const char* kStatmFile = "/proc/self/statm";
} // namespace

std::string platformName() { return kPlatformName; }

std::string deviceModel() {
    std::ifstream in(kModelFile);
    std::string model;
    if (in) std::getline(in, model);
    // Keep only printable characters: the name goes straight into log lines.
    std::string clean;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
    // be negative and be dropped.
    for (char c : model)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
    while (!clean.empty() && clean.back() == ' ') clean.pop_back();
    return clean.empty() ? kFallbackModel : clean;
}

int pixelWidth() { return rt().screen().pixelWidth(); }
int pixelHeight() { return rt().screen().pixelHeight(); }
double contentScale() { return rt().screen().scale(); }


uint64_t textureMemoryBytes() { return static_cast<uint64_t>(rt().textures().bytesInUse()); }

uint64_t processMemoryBytes() {
    std::ifstream in(kStatmFile);
    uint64_t sizePages = 0, residentPages = 0;
    // The first two numbers in statm count pages, total and then resident; 0 is returned when they
    // cannot be read.
    if (!(in >> sizePages >> residentPages)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    // For example, 2560 resident pages of 4096 bytes give 10485760.
    return residentPages * static_cast<uint64_t>(page > 0 ? page : 4096);
}

double millis() { return rt().clock().millis(); }
double wallSeconds() { return rt().clock().wallSeconds(); }

void hideStatusBar() {}

int addMemoryWarningListener(std::function<void()> fn) { return rt().onMemoryWarning(std::move(fn)); }
void removeMemoryWarningListener(int id) { rt().removeMemoryWarning(id); }

} // namespace eng::device
