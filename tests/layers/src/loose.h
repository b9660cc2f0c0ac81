// no folder
