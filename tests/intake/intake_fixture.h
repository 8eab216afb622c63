// Fixtures of the intake tests (catalogs: catalog_fixture.h): image files made
// by GraphicsMagick with EXIF written by exiftool and independent readers.
#ifndef TESTS_INTAKE_INTAKE_FIXTURE_H
#define TESTS_INTAKE_INTAKE_FIXTURE_H

#include "catalog/photheca.h"

#include "catalog_fixture.h"
#include "command_output.h"
#include "storage.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace intaketest {

using Storage = lvtest::Storage;
constexpr Storage XBASE = Storage::XBase;
constexpr Storage SQL = Storage::Sql;
using lvtest::StorageName;
// The outside readers run through the shared command helpers.
using lvtest::CommandOutput;
using lvtest::ShellQuoted;
using lvtest::SqliteRows;

// Writes a width x height picture of four quadrants in `format` ("JPEG",
// "PNG", "GIF" (a palette picture), ...); `cmyk` makes a CMYK JPEG.
bool MakePicture(const std::string& path, const char* format, int width, int height,
                 bool cmyk = false);
// Runs exiftool with `arguments` on the file (overwriting it in place).
bool RunExiftool(const std::string& arguments, const std::string& path);
// Puts an APP1 "Exif" segment of garbage after the JPEG's first marker.
bool DamageExif(const std::string& path);

}  // namespace intaketest

#endif  // TESTS_INTAKE_INTAKE_FIXTURE_H
