"""The plan tool's one kind of failure: a fault in a plan or an overlay, with the file, line and
column it names. May touch: nothing."""

class PlanError(Exception):
    """A fault in a plan or overlay, with the file, line and column it names."""

    def __init__(self, file: str, line: int, column: int, message: str):
        super().__init__(f"{file}:{line}:{column}: {message}")
        self.file, self.line, self.column, self.message = file, line, column, message


