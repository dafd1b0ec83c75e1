def generate(write):
    pass
