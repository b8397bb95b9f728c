#pragma once

#include <QProcessEnvironment>
#include <QString>

// The Linux folders that stand for the shell's numbered folders ("<&H26>" and the like) and for
// the Windows and system folders. System-wide places lie under the system root
// (platform/system_root.h); per-user places follow HOME and the XDG variables of the
// environment given, which is that of the user whose folders are meant.
//
//   number      Windows folder                Linux folder
//   0x00 0x10   Desktop                       XDG_DESKTOP_DIR, else ~/Desktop (must exist)
//   0x02 0x0B   Programs, Start Menu          $XDG_DATA_HOME/applications
//   0x05        My Documents                  XDG_DOCUMENTS_DIR, else ~/Documents
//   0x07        Startup                       $XDG_CONFIG_HOME/autostart
//   0x0D 0x0E   My Music, My Videos           XDG_MUSIC_DIR, XDG_VIDEOS_DIR
//   0x14        Fonts                         $XDG_DATA_HOME/fonts
//   0x15        Templates                     XDG_TEMPLATES_DIR
//   0x16 0x17   all users' Start Menu, Programs   /usr/local/share/applications
//   0x18        all users' Startup            /etc/xdg/autostart
//   0x1A 0x1C   Application Data (roaming, local)  $XDG_DATA_HOME (~/.local/share)
//   0x20        Internet cache                $XDG_CACHE_HOME (~/.cache)
//   0x23        all users' Application Data   /var/lib
//   0x24        Windows                       /etc
//   0x25 0x29   System, System (x86)          /usr/local/lib
//   0x26 0x2A   Program Files, (x86)          /opt
//   0x27        My Pictures                   XDG_PICTURES_DIR
//   0x28        user profile                  $HOME
//   0x2B 0x2C   Common Files, (x86)           /usr/local/share
// Any other number has no folder here (the token then reads "<FOLDERNOTFOUND>"); so have the
// per-user ones when HOME is not an absolute path.

// The folder of a shell folder number; empty when there is none.
QString shellFolder(int number, const QProcessEnvironment& user);

// The Windows folder: where Windows keeps its own settings. Here /etc.
QString windowsFolder();
// The system folder, for shared libraries: /usr/local/lib. One folder serves 32- and 64-bit.
QString systemFolder();
// Common Files: /usr/local/share.
QString commonFilesFolder();
