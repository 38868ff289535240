#pragma once

#include "model/ZVTargetFormat.h"

#include <optional>

// What a picker tab reports: the preset under its selection, or none.
class SelectFomatDelegate
{
public:
    virtual ~SelectFomatDelegate() = default;
    virtual void didSelectFormat(const std::optional<ZVTargetFormat> &format) = 0;
};
